#!/usr/bin/env bash
# scripts/check-layers on a small repository of its own: each case plants one
# include and says whether the check must pass it.
set -uo pipefail
check=$(cd "$(dirname "$0")/.." && pwd)/check-layers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# case FILE INCLUDE-LINE pass|fail
case_() {
  local file=$1 include=$2 expect=$3 repo
  repo=$(mktemp -d "$work/repo-XXXXXX")
  (
    cd "$repo" && git init -q . &&
      mkdir -p pc/src pc/testkit toolkit/testkit toolkit/gfx toolkit/core toolkit/controls \
        toolkit/services survey/model game/gfx setup/posix installer tools &&
      for f in pc/pc.h pc/src/machine.h pc/testkit/testkit.h toolkit/testkit/machine.h \
        toolkit/gfx/gfx.h \
        toolkit/core/view.h toolkit/controls/button.h toolkit/services/bevel.h survey/app.h \
        survey/model/scoring.h \
        game/gfx/image.h game/board.h setup/launcher.h setup/winapi.h \
        setup/posix/posix_api.h installer/paths.h; do echo '#pragma once' > "$f"; done &&
      mkdir -p "$(dirname "$file")" && printf '// planted\n%s\n' "$include" >> "$file" &&
      git add -A
  ) || { echo "could not make the repository for $file"; exit 2; }
  local out rc line
  # The planted line is the file's last (a header of the skeleton has one before).
  line=$(wc -l < "$repo/$file")
  out=$("$check" "$repo" 2>&1)
  rc=$?
  if [[ $expect == pass && $rc -ne 0 ]] || [[ $expect == fail && $rc -ne 1 ]]; then
    echo "FAILED: $file with '$include' should $expect (exit $rc): $out"
    failures=$((failures + 1))
  elif [[ $expect == fail && $out != *"$file:$line:"* ]]; then
    echo "FAILED: $file with '$include' is not named at its line: $out"
    failures=$((failures + 1))
  fi
}

# Down the layers, and within one.
case_ survey/app.cpp '#include "toolkit/core/view.h"' pass
case_ survey/app.cpp '#include "toolkit/gfx/gfx.h"' pass
case_ toolkit/core/view.cpp '#include "pc/pc.h"' pass
case_ toolkit/core/view.cpp '#include "view.h"' pass
case_ game/board.cpp '#include "game/gfx/image.h"' pass
case_ pc/src/machine.cpp '#include "pc/src/machine.h"' pass
case_ toolkit/controls/button.cpp '#include "toolkit/core/view.h"' pass
case_ toolkit/services/bevel.cpp '#include "toolkit/controls/button.h"' pass
case_ toolkit/services/bevel.cpp '#include "toolkit/core/view.h"' pass
case_ survey/app.cpp '#include "toolkit/services/bevel.h"' pass
case_ survey/app.cpp '#include "survey/model/scoring.h"' pass
case_ survey/model/report.cpp '#include "survey/model/scoring.h"' pass
case_ setup/launcher.cpp '#include "setup/winapi.h"' pass
case_ setup/launcher.cpp '#include "setup/launcher.h"' pass
case_ setup/posix/main.cpp '#include "setup/launcher.h"' pass
case_ setup/posix/posix_api.cpp '#include "setup/winapi.h"' pass
case_ installer/win32/main.cpp '#include "installer/paths.h"' pass
case_ tools/tool.cpp '#include "survey/app.h"' pass
case_ pc/src/sdl/window.cpp '#include <SDL2/SDL.h>' pass
case_ pc/src/backend_web.cpp '#include <emscripten.h>' pass
case_ survey/tests/app_test.cpp '#include "pc/testkit/testkit.h"' pass
case_ survey/tests/app_test.cpp '#include "toolkit/testkit/machine.h"' pass
case_ toolkit/testkit/machine.h '#include "toolkit/services/bevel.h"' pass
case_ toolkit/testkit/machine.h '#include "pc/testkit/testkit.h"' pass
case_ pc/src/signals_win32.cpp '#include <windows.h>' pass
case_ game/files_win32.cpp '#include <windows.h>' pass
case_ setup/win32/api.cpp '#include <windows.h>' pass
# Up, sideways, or into what is private.
case_ toolkit/gfx/gfx.cpp '#include "toolkit/core/view.h"' fail
case_ toolkit/core/view.cpp '#include "survey/app.h"' fail
case_ pc/pc.cpp '#include "toolkit/gfx/gfx.h"' fail
case_ game/gfx/image.cpp '#include "game/board.h"' fail
case_ game/board.cpp '#include "toolkit/core/view.h"' fail
case_ survey/app.cpp '#include "game/board.h"' fail
case_ survey/model/report.cpp '#include "toolkit/services/bevel.h"' fail
case_ survey/model/report.cpp '#include "toolkit/gfx/gfx.h"' fail
case_ survey/model/random.cpp '#include "pc/pc.h"' fail
case_ survey/model/scoring.h '#include "survey/app.h"' fail
case_ setup/launcher.cpp '#include "pc/pc.h"' fail
case_ installer/script.cpp '#include "setup/launcher.h"' fail
case_ setup/launcher.cpp '#include "installer/paths.h"' fail
case_ setup/launcher.cpp '#include "setup/posix/posix_api.h"' fail
case_ setup/launcher.h '#include "setup/posix/posix_api.h"' fail
case_ setup/winapi.h '#include "setup/launcher.h"' fail
case_ toolkit/core/app.cpp '#include "toolkit/controls/button.h"' fail
case_ toolkit/core/view.cpp '#include "toolkit/services/bevel.h"' fail
case_ toolkit/controls/button.cpp '#include "toolkit/services/bevel.h"' fail
case_ toolkit/gfx/gfx.cpp '#include "toolkit/controls/button.h"' fail
case_ toolkit/core/view.cpp '#include "pc/src/machine.h"' fail
case_ toolkit/core/view.cpp '#  include   "../gfx/../../pc/src/machine.h"' fail
case_ tools/tool.cpp '#include "pc/testkit/testkit.h"' fail
case_ tools/tool.cpp '#include "toolkit/testkit/machine.h"' fail
case_ toolkit/core/view.cpp '#include "toolkit/testkit/machine.h"' fail
case_ toolkit/testkit/machine.h '#include "survey/app.h"' fail
case_ toolkit/testkit/machine.h '#include "pc/src/machine.h"' fail
case_ toolkit/core/view.cpp '#include <SDL.h>' fail
case_ pc/src/machine.cpp '#include <SDL.h>' fail
case_ pc/src/machine.cpp '#include <emscripten.h>' fail
case_ toolkit/core/view.cpp '#include <emscripten/html5.h>' fail
case_ survey/app.cpp '#include "survey/tests/helper.h"' fail
case_ pc/src/signals.cpp '#include <windows.h>' fail
case_ game/files.cpp '#include <Windows.h>' fail

if [[ $failures -ne 0 ]]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases behave"
