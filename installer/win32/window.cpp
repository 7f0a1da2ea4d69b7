/*
 * Shows the setup window and runs an installation from it, on a single thread. Install checks the
 * typed folder, creates an Installation and posts a private message; each such message performs
 * one step and posts the next, so control returns to the message loop in between. Cancel only sets
 * a flag during an installation, and the next step message rolls back. Success and cancelling both
 * close the window, whereas a failure rolls back and leaves it open for another try. The loop ends
 * when the window is destroyed, and the result then goes back to the caller.
 */
#include "installer/win32/window.h"

#include "installer/paths.h"
#include "installer/win32/text.h"

#include <windows.h>

#include <commctrl.h>

#include <memory>

namespace installer::win32 {
namespace {

// Messages from WM_APP upwards are left to applications, so this number does not clash with those
// of the system or its controls.
constexpr UINT kStepMessage = WM_APP + 1;
constexpr int kProgressBar = 101;
constexpr int kStatusText = 102;

class SetupWindow {
  public:
    SetupWindow(System& system, const Script& script, const Placement& placement)
        : system_(system), script_(script), placement_(placement) {}

    WindowResult run(int cmdShow);

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void create();
    HWND control(const wchar_t* kind, const std::wstring& text, DWORD style, int id, int x, int y,
                 int width, int height);
    void startInstall();
    void step();
    void finish(bool installed, const std::wstring& message, UINT icon);
    void setStatus(const std::string& text);
    void setBusy(bool busy);
    int say(const std::wstring& text, UINT style);

    // The system and script are held by reference and must outlive the window; the placement is a
    // copy, so a folder typed here does not change the caller's.
    System& system_;
    const Script& script_;
    Placement placement_;
    HWND window_ = nullptr;
    HWND folder_ = nullptr;
    HWND progress_ = nullptr;
    HWND status_ = nullptr;
    HFONT font_ = nullptr;
    // Set exactly while an installation is under way. Install is ignored while it is set, and
    // Cancel uses it to choose between asking for a rollback and closing the window.
    std::unique_ptr<Installation> installation_;
    bool cancelled_ = false;
    // Stays at "not installed" unless an installation finishes, which covers cancelling, closing
    // and a window that could not be created.
    WindowResult result_;
};

// Connects the C-style callback to the object. The pointer given to CreateWindowExW arrives with
// WM_NCCREATE and is stored in the window; messages that come before that find null and get the
// default handling.
LRESULT CALLBACK SetupWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
        auto* self = static_cast<SetupWindow*>(create->lpCreateParams);
        // Stored here because WM_CREATE arrives before CreateWindowExW returns, and create()
        // already needs the handle as the parent of its controls.
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<SetupWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, w, l);
    return self->handle(message, w, l);
}

HWND SetupWindow::control(const wchar_t* kind, const std::wstring& text, DWORD style, int id, int x,
                          int y, int width, int height) {
    // Comparing with a std::wstring compares the characters, not the pointers. Only the edit field
    // gets the sunken border.
    HWND made = CreateWindowExW(kind == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0, kind,
                                text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    return made;
}

void SetupWindow::create() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        // Uses the font Windows has set for message boxes. If it cannot be had, font_ stays null
        // and the controls draw with the system font.
        font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    std::wstring product = wide(script_.product);
    // The controls fill a client area 480 wide with margins of 16: 16 + 448 = 464, which is also
    // where Cancel ends, at 368 + 96.
    control(L"STATIC", L"Setup installs " + product + L" into this folder:", 0, -1, 16, 16, 448,
            20);
    folder_ = control(L"EDIT", wide(placement_.installDir), WS_TABSTOP | ES_AUTOHSCROLL,
                      kFolderEdit, 16, 40, 448, 24);
    status_ = control(L"STATIC", L"", SS_LEFTNOWORDWRAP, kStatusText, 16, 76, 448, 20);
    progress_ = control(PROGRESS_CLASSW, L"", 0, kProgressBar, 16, 100, 448, 18);
    control(L"BUTTON", L"&Install", WS_TABSTOP | BS_DEFPUSHBUTTON, kInstallButton, 264, 136, 96,
            28);
    control(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, kCancelButton, 368, 136, 96, 28);
    setStatus("Press Install to copy " + std::to_string(script_.files.size()) + " files.");
    SetFocus(folder_);
}

int SetupWindow::say(const std::wstring& text, UINT style) {
    return MessageBoxW(window_, text.c_str(), (wide(script_.product) + L" Setup").c_str(), style);
}

void SetupWindow::setStatus(const std::string& text) {
    SetWindowTextW(status_, wide(text).c_str());
}

void SetupWindow::setBusy(bool busy) {
    // The folder is made read-only, not disabled, so its text can still be selected. Cancel stays
    // enabled throughout.
    SendMessageW(folder_, EM_SETREADONLY, busy, 0);
    EnableWindow(GetDlgItem(window_, kInstallButton), !busy);
}

void SetupWindow::startInstall() {
    int length = GetWindowTextLengthW(folder_);
    // One extra character makes room for the terminator that GetWindowTextW writes; the resize
    // below removes it again.
    std::wstring typed(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(folder_, typed.data(), length + 1);
    typed.resize(static_cast<std::size_t>(length));
    std::string dir = utf8(typed);
    while (!dir.empty() && dir.front() == ' ')
        dir.erase(0, 1);
    while (!dir.empty() && dir.back() == ' ')
        dir.pop_back();
    if (!paths::isInstallFolder(dir)) {
        say(L"Please give a whole folder path, such as C:\\Program Files\\" + wide(script_.folder) +
                L".",
            MB_OK | MB_ICONEXCLAMATION);
        SetFocus(folder_);
        return;
    }
    // Stored before the Installation is built from placement_, and used again in the closing
    // message and the result.
    placement_.installDir = paths::trimmed(dir);
    installation_ = std::make_unique<Installation>(system_, script_, placement_);
    cancelled_ = false;
    // The bar's range is the number of steps, so the count of steps done can be its position
    // directly.
    SendMessageW(progress_, PBM_SETRANGE32, 0, installation_->steps());
    SendMessageW(progress_, PBM_SETPOS, 0, 0);
    setBusy(true);
    setStatus(installation_->nextStep());
    // One step a message: a Cancel between two steps is seen at once.
    PostMessageW(window_, kStepMessage, 0, 0);
}

void SetupWindow::step() {
    if (!installation_) return;
    // Checked before the next step, so a step already running completes first and is then undone
    // with the rest.
    if (cancelled_) {
        setStatus("Removing what was copied");
        installation_->rollBack();
        finish(false, L"Setup was cancelled. Nothing was installed.", MB_ICONINFORMATION);
        return;
    }
    bool more = installation_->step();
    SendMessageW(progress_, PBM_SETPOS, installation_->done(), 0);
    if (more) {
        setStatus(installation_->nextStep());
        PostMessageW(window_, kStepMessage, 0, 0);
        return;
    }
    // No more steps means either success or failure, and only finished() tells them apart.
    if (installation_->finished()) {
        result_ = {true, placement_.installDir};
        finish(true,
               wide(script_.product) + L" was installed in " + wide(placement_.installDir) + L".",
               MB_ICONINFORMATION);
        return;
    }
    std::string failure = installation_->failure();
    setStatus("Removing what was copied");
    // The lines rollBack returns are added to the message, below the reason for the failure.
    std::vector<std::string> left = installation_->rollBack();
    std::wstring text = wide(failure) + L"\n\nNothing was installed.";
    for (const std::string& line : left)
        text += L"\n" + wide(line);
    if (placement_.scope == Scope::User) {
        text += L"\n\nSetup runs without administrator rights: run SETUP.EXE as an "
                L"administrator to install into Program Files, or choose a folder of your own.";
    }
    // Dropping the installation lets Install work again, since handle() ignores the button while
    // one exists. All that the message needs from it has been copied by now.
    installation_.reset();
    setStatus("Press Install to try again, with another folder perhaps.");
    SendMessageW(progress_, PBM_SETPOS, 0, 0);
    setBusy(false);
    say(text, MB_OK | MB_ICONSTOP);
}

void SetupWindow::finish(bool installed, const std::wstring& message, UINT icon) {
    // Released before the message box, which runs a message loop of its own: a step message
    // arriving there would find no installation and do nothing.
    installation_.reset();
    setStatus(installed ? "Done" : "");
    say(message, MB_OK | icon);
    // Leads to WM_DESTROY, which posts the quit message that ends the loop in run().
    DestroyWindow(window_);
}

LRESULT SetupWindow::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_CREATE:
        create();
        return 0;
    case WM_COMMAND:
        if (LOWORD(w) == kInstallButton && !installation_) {
            startInstall();
        } else if (LOWORD(w) == kCancelButton) {
            if (installation_) {
                cancelled_ = true;
            } else {
                DestroyWindow(window_);
            }
        }
        return 0;
    case kStepMessage:
        step();
        return 0;
    case WM_CLOSE:
        // Closing the window acts like Cancel, so during an installation it stays open until the
        // rollback is done.
        SendMessageW(window_, WM_COMMAND, kCancelButton, 0);
        return 0;
    case WM_DESTROY:
        if (font_ != nullptr) DeleteObject(font_);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, w, l);
    }
}

WindowResult SetupWindow::run(int cmdShow) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    // The progress bar's class must be registered before the window is created, because create()
    // makes the bar during that call.
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // Windows takes a system colour in place of a brush when 1 is added to its number.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    RECT frame = {0, 0, 480, 180};
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // Grows the 480 x 180 client area by the caption and borders. Left and top become negative, so
    // width and height are taken as differences below.
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowExW(0, kWindowClass, (wide(script_.product) + L" Setup").c_str(),
                                  style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, this);
    if (window == nullptr) return result_;
    ShowWindow(window, cmdShow);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Provides dialog keys in an ordinary window: Tab moves between controls, Enter sends
        // command 1 and Escape command 2, the numbers of Install and Cancel.
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return result_;
}

} // namespace

WindowResult runWindow(System& system, const Script& script, const Placement& placement,
                       int cmdShow) {
    SetupWindow window(system, script, placement);
    return window.run(cmdShow);
}

} // namespace installer::win32
