// Small scopes the text views share: a ROM font selected for a while, and a
// view's rectangle moved in on every side while it draws inside a bevel.
#pragma once

#include "toolkit/core/drawing.h"
#include "toolkit/core/view.h"

namespace kvl {

// Selects the font of that height (0: keeps the current one) and puts the
// previous one back when it ends.
class FontScope {
  public:
    explicit FontScope(int height) : saved_(gfx::gfxGetFontHeight()) {
        if (height && height != saved_) setFontHeight(height);
    }
    ~FontScope() {
        if (gfx::gfxGetFontHeight() != saved_) setFontHeight(saved_);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

  private:
    int saved_;
};

// Moves the view's origin in by n on both axes and shrinks it by 2n, for as
// long as the scope lives.
class InsetScope {
  public:
    InsetScope(View& view, int n) : view_(view), n_(n) {
        view_.origin += Point(n_, n_);
        view_.size -= Point(2 * n_, 2 * n_);
    }
    ~InsetScope() {
        view_.origin -= Point(n_, n_);
        view_.size += Point(2 * n_, 2 * n_);
    }
    InsetScope(const InsetScope&) = delete;
    InsetScope& operator=(const InsetScope&) = delete;

  private:
    View& view_;
    int n_;
};

} // namespace kvl
