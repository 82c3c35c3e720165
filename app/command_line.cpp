#include "app/command_line.h"

#include <FreeImage.h>
#include <algorithm>
#include <cmath>

#include "app/number_text.h"
#include "app/text_compare.h"
#include "app/wait_cursor.h"
#include "engine/image_buffer.h"
#include "foundation/tokenizer.h"
#include "platform/stderr_silencer.h"
#include "platform/ui.h"

namespace {

constexpr const char* kCaption = "Tessvale";

// Text after the last occurrence of `mark`, or the whole text without one.
std::string AfterLast(const std::string& text, const std::string& mark)
{
    const std::string::size_type at = text.rfind(mark);
    return at == std::string::npos ? text : text.substr(at + mark.size());
}


std::string InvalidValue(const char* tag)
{
    return std::string("Invalid '") + tag + "' value";
}

// The library is set up for one run and released on every way out.
class ImageLibrarySession {
public:
    ImageLibrarySession() { FreeImage_Initialise(FALSE); }
    ~ImageLibrarySession() { FreeImage_DeInitialise(); }
    ImageLibrarySession(const ImageLibrarySession&) = delete;
    ImageLibrarySession& operator=(const ImageLibrarySession&) = delete;
};

} // namespace

std::string RawCommandLine(int argc, const char* const* argv)
{
    std::string raw = "\"";
    // The condition covers both tests, as ?: binds weaker than &&. A process can be started with
    // argc 0, and then the fixed name stands in.
    raw += argc > 0 && argv[0] ? argv[0] : "tessvale";
    raw += "\"";
    for (int i = 1; i < argc; ++i) {
        raw += ' ';
        // Arguments get no quotes of their own, so the quote that closes the program path is
        // normally the last one, where ParseCommandLine cuts.
        raw += argv[i];
    }
    return raw;
}

bool IsCommandLineMode(const std::string& raw)
{
    return raw.find("file=") != std::string::npos || raw.find("FILE=") != std::string::npos ||
           raw.find("File=") != std::string::npos;
}

bool ParseCommandLine(const std::string& raw, CommandLineRequest& request, std::string& message)
{
    request = CommandLineRequest{};
    message.clear();

    // Whatever precedes the last double quote, then the last ".exe", is the
    // program path; blanks before the first tag are dropped (tabs stay).
    std::string tags = AfterLast(AfterLast(raw, "\""), ".exe");
    tags.erase(0, std::min(tags.find_first_not_of(' '), tags.size()));

    // Which numeric tags were given a value that is not a finite number.
    const char* notFinite = nullptr;
    auto percent = [&](const char* tag, const char* value, float& field) {
        field = float(ParseDecimal(value) * 0.01);
        if (!std::isfinite(field) && !notFinite)
            notFinite = tag;
    };

    QRMtokenizer pieces(tags.data(), ';');
    while (!pieces.AtEnd()) {
        QRMtokenizer tag(pieces.Next(), '=');
        const char* name = tag.Next();
        const char* value = tag.Next();
        if (EqualIgnoringCase(name, "file")) {
            request.inputFile = value;
            if (request.outputFile.empty())
                request.outputFile = value;
        } else if (EqualIgnoringCase(name, "save")) {
            request.outputFile = value;
        } else if (EqualIgnoringCase(name, "radius")) {
            request.params.radius = float(ParseDecimal(value));
            if (!std::isfinite(request.params.radius) && !notFinite)
                notFinite = "radius";
        } else if (EqualIgnoringCase(name, "intensity")) {
            percent("intensity", value, request.params.intensity);
        } else if (EqualIgnoringCase(name, "control")) {
            percent("control", value, request.params.control);
        } else if (EqualIgnoringCase(name, "edge")) {
            percent("edge", value, request.params.edge);
        } else if (EqualIgnoringCase(name, "iterations")) {
            request.params.iterations = ParseInteger(value);
        } else if (EqualIgnoringCase(name, "quality")) {
            request.quality = ParseInteger(value);
        } else {
            message = std::string("Invalid command line.\nUnrecognised tag '") + name + "'";
            return false;
        }
    }

    if (request.inputFile.empty()) {
        message = "Invalid command line.\nMissing tag tag 'file'";
        return false;
    }
    const float radius = request.params.radius;
    if (!std::isfinite(radius) || radius < 0.1 || radius > 20) {
        message = InvalidValue("radius");
        return false;
    }
    if (notFinite) {
        message = InvalidValue(notFinite);
        return false;
    }
    if (request.quality < 1 || request.quality > 5) {
        message = InvalidValue("quality");
        return false;
    }
    return true;
}

int32_t OutputKindFor(const std::string& outputName, int32_t sourceKind)
{
    auto holds = [&](const char* mark) { return outputName.find(mark) != std::string::npos; };
    int32_t kind = sourceKind;
    // Both tests run and the later one wins: a name holding .jpg and .tif becomes TIFF. A mixed
    // form such as .Jpg matches neither.
    if (holds(".jpg") || holds(".JPG"))
        kind = 1;
    if (holds(".tif") || holds(".TIF"))
        kind = sourceKind == 3 ? 3 : 2; // never lose a 16-bit source's precision
    return kind;
}

int RunCommandLine(const std::string& raw, Ui& ui)
{
    CommandLineRequest request;
    std::string message;
    if (!ParseCommandLine(raw, request, message)) {
        ui.ShowMessage(nullptr, kCaption, message, MessageStyle::IconWarning);
        return 1;
    }

    // Whatever goes wrong in the image work is reported once, after the
    // wait cursor is gone.
    std::string failure;
    unsigned failureStyle = MessageStyle::IconWarning;
    try {
        WaitCursor wait(ui);
        ImageLibrarySession library;
        ImageBuffer image;
        std::string loadError;
        int32_t loaded;
        {
            StderrSilencer quiet;
            loaded = image.Load(request.inputFile.c_str(), loadError);
        }
        if (!loaded) {
            failure = loadError;
        } else if (!image.Sharpen(image, request.params)) {
            // Sharpened in place: the filter reads each source pixel before it
            // writes it, and one image fewer keeps big photos in memory. It
            // fails only when its work memory cannot be had.
            failure = "Unexpected error";
            failureStyle = MessageStyle::IconInformation;
        } else {
            image.kind = OutputKindFor(request.outputFile, image.kind);
            bool saved;
            {
                StderrSilencer quiet;
                saved = image.Save(request.outputFile.c_str(), request.quality);
            }
            if (!saved)
                failure = "Could not save the image to '" + request.outputFile + "'";
        }
    } catch (...) {
        failure = "Unexpected error";
        failureStyle = MessageStyle::IconInformation;
    }
    if (failure.empty())
        return 0;
    ui.ShowMessage(nullptr, kCaption, failure, failureStyle);
    return 1;
}
