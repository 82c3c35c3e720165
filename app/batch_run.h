#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/progress_box.h"
#include "engine/filter_params.h"
#include "platform/ui.h"

// A batch run's work that needs no window: the dialog it asks with, the
// texts it shows, and one file sharpened and written back over itself.

// A file that was not written, and why, in a short plain text.
struct BatchFailure {
    std::string path;
    std::string reason;
};

// Why a file is passed over before anything is written (the engine's own
// load and save reasons are passed on as they come).
namespace batch_reason {
inline constexpr const char* kSeveralPages = "A TIFF file of several pages: only its first page would be written back";
inline constexpr const char* kOtherFormat = "Neither a JPEG nor a TIFF image";
inline constexpr const char* kNoMemory = "Not enough memory";
} // namespace batch_reason

inline constexpr const char* kBatchCaption = "Batch process images";

// The multi-open dialog: its title and its two types, JPEG first.
FileDialogRequest BatchDialogRequest();

// The warning before a run, naming the number of files.
std::string BatchConfirmationText(size_t count);

// "These files were not processed:" and a line "<path>: <reason>" for each.
std::string BatchFailureText(const std::vector<BatchFailure>& failures);

// What the file-name buffer keeps of a selection until the run: the one
// path, or the folder of several ("/" for files at the root).
std::string SelectionText(const std::vector<std::string>& paths);

// Loads the file, sharpens a copy of it with `params` and writes that over
// the file in the format it was loaded as, replacing it only whole.
// `onStep` is called as each step begins. False, with the file as it was
// and `reason` saying why, for a file that does not load, a TIFF of several
// pages, an image loaded from another format, memory that cannot be had
// and a save that fails. Holds this file's two images only while it runs.
bool SharpenFileOverItself(const std::string& path, const FilterParams& params,
                           const std::function<void(BatchStep)>& onStep, std::string& reason);
