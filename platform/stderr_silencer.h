#pragma once

// Keeps what libraries print on standard error out of the terminal for the
// length of a scope (the image library's TIFF decoder reports every odd tag
// there). The program's own messages are written after the scope ends.
// Only for single-threaded stretches of the command-line mode: standard
// error is process-wide.
class StderrSilencer {
public:
    StderrSilencer();
    ~StderrSilencer();
    StderrSilencer(const StderrSilencer&) = delete;
    StderrSilencer& operator=(const StderrSilencer&) = delete;

private:
    int savedFd = -1;
};
