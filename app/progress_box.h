#pragma once

#include <cstdint>
#include <string>

class Ui;
class Window;

// The progress box of a batch run: what it says for each file, and the box
// itself, which the desktop draws (Ui::ShowProgress).

// The step a file is at.
enum class BatchStep { Opening, Sharpening, Saving };

// "Processing file <index> - <count> ('<path>')", then the step on a line
// of its own ("Opening", "Sharpening", "Saving"). The path is put in as it
// is: the box shows it as plain text.
std::string ProgressText(int64_t index, int64_t count, const std::string& path, BatchStep step);

// The box for the length of a run: the first Show makes it, owned by
// `owner`; it goes with Close or with this object, on every way out.
class ProgressBox {
public:
    ProgressBox(Ui& ui, Window* owner) : ui(ui), owner(owner) {}
    ~ProgressBox() { Close(); }
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // Shows the text; it is on the screen when this returns.
    void Show(const std::string& text);
    void Close();

private:
    Ui& ui;
    Window* owner;
    bool shown = false;
};
