// The application object: title, message pump, message and error boxes,
// clipboard, and the one dispatcher through which every event handler runs.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace litomer::ui {

class TControl;

// Receives the boxes instead of the screen (tests install one, so that no
// test ever waits on a modal box).
class BoxHook {
  public:
    virtual ~BoxHook() = default;
    virtual void message(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
    // A question box: returns the index of the button chosen. A hook that
    // does not answer questions takes the default button, as Return would.
    virtual int question(const std::string& text, const std::vector<std::string>& buttons,
                         int default_button) {
        (void)text;
        (void)buttons;
        return default_button;
    }
};

class TApplication {
  public:
    // Sets up what every window shares (the widget style). A QApplication
    // must exist.
    void Initialize();
    // Runs the message loop until the last window closes.
    void Run();

    const std::string& Title() const { return title_; }
    void setTitle(std::string title);

    // Processes pending events, but at most once every kPumpInterval by
    // Clock(); in between a call only reads the clock. ForceNextPump makes
    // the next call process whatever the clock says (a run's first pump).
    void ProcessMessages();
    void ForceNextPump() { force_pump_ = true; }
    // True when the next ProcessMessages would process events. Until then
    // nothing is painted, so a caller may leave work that only shows on
    // screen (a progress text set a million times a run) to the calls
    // where this is true.
    bool PumpDue() const;
    static constexpr std::chrono::milliseconds kPumpInterval{5};

    // The clock the pump goes by: SystemClock unless a test sets its own
    // (nullptr: SystemClock again).
    using Clock = std::chrono::steady_clock::time_point (*)();
    void setClock(Clock clock) { clock_ = clock ? clock : &SystemClock; }
    // A monotonic clock cheap enough to read once a word of an import: the
    // system's coarse clock (steps of a few milliseconds, read without a
    // system call) where there is one, else the steady clock.
    static std::chrono::steady_clock::time_point SystemClock();

    // The modal message box: caption Title(), no icon, one "OK", centred on
    // the screen, text shown unchanged (line breaks and tabs take effect).
    // Returns when the box is closed.
    void ShowMessage(const std::string& text);
    // The standard error box with caption Title().
    void ShowException(const std::string& text);
    // A modal question box like the message box, with a button for each
    // text of buttons (Windows-1251), left to right. Returns the index of the
    // button chosen; Return and Escape choose default_button, and so does
    // closing the box. default_button must index buttons.
    int ShowQuestion(const std::string& text, const std::vector<std::string>& buttons,
                     int default_button);

    // Runs handler through dispatch once the message loop next runs, unless
    // the control context (the window that asks) is gone by then.
    void Post(const TControl& context, std::function<void()> handler);
    // The same once delay has passed and the message loop runs (a zero
    // delay: once it has nothing else to do).
    void PostLater(const TControl& context, std::chrono::milliseconds delay,
                   std::function<void()> handler);

    // Plain text on the clipboard (Windows-1251 in, converted here).
    void setClipboardText(const std::string& text);
    std::string ClipboardText() const;

    // Runs handler; any exception it raises is shown in the error box and
    // goes no further. Every call from Qt into an event handler goes here.
    void dispatch(const std::function<void()>& handler);

    // Replaces both boxes by hook (nullptr: the real boxes again).
    void setBoxHook(BoxHook* hook) { hook_ = hook; }

  private:
    // Whether a pump at that time would process events.
    bool due_at(std::chrono::steady_clock::time_point now) const;
    std::string title_;
    bool force_pump_ = true;
    std::chrono::steady_clock::time_point last_pump_{};
    Clock clock_ = &SystemClock;
    BoxHook* hook_ = nullptr;
};

// The one application object.
extern TApplication* const Application;

}  // namespace litomer::ui
