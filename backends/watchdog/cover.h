// The watchdog's cover: an X connection of its own with a black window of
// the whole screen, made before it is needed. Taking over maps it over
// everything, ends the dead saver's X client and takes the keyboard and
// pointer, all under one server grab, so no other client gets between.
// The saver started next takes the input back by ending this connection
// (under a server grab of its own); the watchdog then makes a new cover.
#pragma once

struct _XDisplay;

namespace watchdog {

class Cover {
  public:
    Cover() = default;
    ~Cover();
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;

    // False when the display cannot be opened.
    bool open();
    // The connection is gone: the saver took the input over.
    bool ended() const;
    unsigned long window() const { return window_; }

    // saverWindow (0 when unknown) names the dead saver's X client.
    void takeOver(unsigned long saverWindow);
    bool holdsInput() const { return keyboard_ && pointer_ && !ended(); }
    // Asks again for a grab some client took before the takeover.
    void grabAgain();

  private:
    void grab();
    void close();

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long cursor_ = 0;
    bool keyboard_ = false;
    bool pointer_ = false;
};

}  // namespace watchdog
