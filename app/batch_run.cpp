/*
 * Sharpens one file at a time over itself and builds the dialog request and texts for such a run,
 * without touching any window. Each file goes through the page check, load, format check,
 * sharpening and save in that order, and the first step that fails ends it with a reason. The step
 * callback runs before the work it announces, and the file is written only in the last step.
 */
#include "app/batch_run.h"

#include "app/filtered_image.h"
#include "app/number_text.h"
#include "engine/image_buffer.h"
#include "engine/tiff_structure.h"

namespace {

constexpr int32_t kJpeg = 1;
constexpr int32_t kTiff16 = 3;

// Quality 0 is what the window's saves use: a JPEG at the library's best.
constexpr int32_t kSaveQuality = 0;

} // namespace

FileDialogRequest BatchDialogRequest()
{
    FileDialogRequest request;
    request.title = "Select files to batch process";
    request.types = {{"JPEG files (*.JPG)", {"*.JPG"}}, {"TIFF files (*.TIF)", {"*.TIF"}}};
    request.typeIndex = 1;
    return request;
}

std::string BatchConfirmationText(size_t count)
{
    return "The program will now batch process " + FormatInteger(int64_t(count)) +
           " images and overwrite the original files.\nMake sure you have a backup copy of all files before "
           "proceeding!";
}

std::string BatchFailureText(const std::vector<BatchFailure>& failures)
{
    std::string text = "These files were not processed:";
    for (const BatchFailure& f : failures)
        text += "\n" + f.path + ": " + f.reason;
    return text;
}

std::string SelectionText(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return "";
    if (paths.size() == 1)
        return paths.front();
    const std::string& first = paths.front();
    const std::string::size_type slash = first.rfind('/');
    if (slash == std::string::npos)
        return "";
    // For "/photos/a.jpg" the last slash is at 7, which leaves "/photos"; for "/a.jpg" it is at 0,
    // where cutting would leave nothing.
    return slash == 0 ? "/" : first.substr(0, slash);
}

bool SharpenFileOverItself(const std::string& path, const FilterParams& params,
                           const std::function<void(BatchStep)>& onStep, std::string& reason)
{
    // A reason left from an earlier file must not outlive this call's start.
    reason.clear();
    onStep(BatchStep::Opening);
    // Written back, a TIFF of several pages would keep only the first.
    if (ImageFileHasSeveralPages(path.c_str())) {
        reason = batch_reason::kSeveralPages;
        return false;
    }
    ImageBuffer source;
    if (!source.Load(path.c_str(), reason))
        return false;
    // Another format loads, but there is no writer for it: nothing is
    // sharpened that could not be written.
    if (source.kind < kJpeg || source.kind > kTiff16) {
        reason = batch_reason::kOtherFormat;
        return false;
    }

    onStep(BatchStep::Sharpening);
    // The result takes over the source's kind and metadata, so the kind checked above is also the
    // one that is saved.
    ImageBuffer result;
    if (!SharpenWholeImage(source, params, result)) {
        reason = batch_reason::kNoMemory;
        return false;
    }

    onStep(BatchStep::Saving);
    return result.Save(path.c_str(), kSaveQuality, reason);
}
