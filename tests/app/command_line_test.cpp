/*
 * Checks the command-line mode from the raw text to the written file. The first tests feed strings
 * to the mode switch, the tag parser, the number readers and the choice of output kind, and
 * compare results from tables of cases. The later ones run the complete command on small images in
 * a temporary directory, with a scripted user interface standing in for the message boxes. They
 * judge a run by its exit code, the messages expected beforehand, and the bytes or the reloaded
 * image on disk.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/number_text.h"
#include "engine/scratch_buffer.h"
#include "tests/support/images.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace {

// Ends with a space, so tags can be appended directly. The quotes matter: the parser takes what
// follows the last quote as the tags.
const std::string kProgram = "\"/usr/bin/tessvale\" ";

// The switch is a plain search for "file=", "FILE=" or "File=" anywhere in the raw text, the
// program's own path included, as the last case shows. Other mixtures of case, or a space before
// the equals sign, do not count.
TEST(CommandLineModeTest, OnlyTheThreeFormsSwitchItOn)
{
    const struct {
        const char* raw;
        bool commandLine;
    } cases[] = {
        {"\"t\" file=a.jpg", true},       {"\"t\" FILE=a.jpg", true},  {"\"t\" File=a.jpg", true},
        {"\"t\" fILE=a.jpg", false},      {"\"t\" file =a.jpg", false}, {"\"t\"", false},
        {"\"t\" profile=1", true}, // holds "file=": the mode starts and rejects the tag
        {"\"/opt/file=x/t\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(IsCommandLineMode(c.raw), c.commandLine);
    }
}

// Only the program name gets quotes. Arguments are joined by single spaces as they are, even one
// holding a space such as "file=a b.jpg", because a quote further on would hide the tags before it
// from the parser. With no arguments there is no trailing space.
TEST(CommandLineModeTest, RawCommandLineQuotesTheProgramAndJoinsArguments)
{
    const char* argv[] = {"/usr/bin/tessvale", "file=a b.jpg;radius=3", "save=c.jpg"};
    EXPECT_EQ(RawCommandLine(3, argv), "\"/usr/bin/tessvale\" file=a b.jpg;radius=3 save=c.jpg");
    EXPECT_EQ(RawCommandLine(1, argv), "\"/usr/bin/tessvale\"");
}

// The expected outcome of a good command line. The initialisers are the values for tags that are
// not given, so a case lists only the leading fields it changes. Cases fill the fields by
// position, so their order here must not change. Intensity, control and edge are fractions,
// although the tags take percentages: 150 becomes 1.5.
struct Parsed {
    std::string input, output;
    float radius = 2.0f, intensity = 2.0f, control = 0.8f, edge = 0.8f;
    int32_t iterations = 1, quality = 5;
};

struct ParseCase {
    std::string raw;
    std::string message; // empty: the command line is good and gives `parsed`
    Parsed parsed;
};

// Covers where the tags start, how they are split, which values are accepted and which error wins.
// Tags start after the last quote or after a lower-case ".exe", even one inside a file name.
// Spaces before the first tag are skipped, but a tab, or a space after a semicolon, becomes part
// of the tag name.
TEST(ParseCommandLineTest, CommandLinesToOutcomes)
{
    const std::string unrecognised = "Invalid command line.\nUnrecognised tag '";
    const std::string missing = "Invalid command line.\nMissing tag tag 'file'";
    // Without a save tag the output is the first file named, so "file=a.jpg;file=c.jpg" reads
    // c.jpg and writes a.jpg. A value ends at a second equals sign: "file=a=b.jpg" gives "a". One
    // trailing semicolon is accepted, an empty tag between two is not. Radius 0.1 and 20 pass
    // while 0.05 and 25 fail; quality 0 and 6 fail. Intensity and control have no such limit here:
    // 1e5 percent gives 1000. A value that is not finite is reported ahead of a quality out of
    // range, even when it comes later in the line.
    const ParseCase cases[] = {
        {kProgram + "file=a.jpg", "", {"a.jpg", "a.jpg"}},
        {kProgram + "file=a.jpg;radius=3;save=sharp.jpg", "", {"a.jpg", "sharp.jpg", 3.0f}},
        {"C:\\Tools\\tessvale.exe file=a.jpg", "", {"a.jpg", "a.jpg"}},
        {"C:\\Tools\\tessvale.EXE file=a.jpg", unrecognised + "C:\\Tools\\tessvale.EXE file'", {}},
        {"tessvale file=a.jpg", unrecognised + "tessvale file'", {}},
        {"\"t\"    file=a.jpg", "", {"a.jpg", "a.jpg"}},
        {"\"t\"\tfile=a.jpg", unrecognised + "\tfile'", {}},
        {"\"t\" \"file=a.jpg\"", missing, {}},
        {"\"t\" file=\"a.jpg\"", missing, {}},          // nothing is left after the last quote
        {"\"t\" file=\"a.jpg", unrecognised + "a.jpg'", {}}, // quoting a value does not work
        {"\"t\" file=/data/x.exe/a.jpg", unrecognised + "/a.jpg'", {}},
        {"\"t\" file=a.jpg;;radius=3", unrecognised + "'", {}},
        {"\"t\" file=a.jpg;", "", {"a.jpg", "a.jpg"}},
        {"\"t\" file=a.jpg; save=b.jpg", unrecognised + " save'", {}},
        {"\"t\" file=a.jpg;file=c.jpg", "", {"c.jpg", "a.jpg"}},
        {"\"t\" save=b.tif;file=a.jpg", "", {"a.jpg", "b.tif"}},
        {"\"t\" file=a=b.jpg", "", {"a", "a"}},
        {"\"t\" FILE=a.jpg;RADIUS=3;Quality=2", "", {"a.jpg", "a.jpg", 3.0f, 2.0f, 0.8f, 0.8f, 1, 2}},
        {"\"t\" file=a.jpg;radius", "Invalid 'radius' value", {}},
        {"\"t\" file;radius=3", missing, {}},
        {"\"t\" radius=3", missing, {}},
        {"\"t\" file=a.jpg;radius=0.1", "", {"a.jpg", "a.jpg", 0.1f}},
        {"\"t\" file=a.jpg;radius=20", "", {"a.jpg", "a.jpg", 20.0f}},
        {"\"t\" file=a.jpg;radius=0.05", "Invalid 'radius' value", {}},
        {"\"t\" file=a.jpg;radius=25", "Invalid 'radius' value", {}},
        {"\"t\" file=a.jpg;quality=0", "Invalid 'quality' value", {}},
        {"\"t\" file=a.jpg;quality=6", "Invalid 'quality' value", {}},
        {"\"t\" file=a.jpg;quality=x", "Invalid 'quality' value", {}},
        {"\"t\" file=a.jpg;radius=nan", "Invalid 'radius' value", {}},
        {"\"t\" file=a.jpg;intensity=nan", "Invalid 'intensity' value", {}},
        {"\"t\" file=a.jpg;control=-inf", "Invalid 'control' value", {}},
        {"\"t\" file=a.jpg;edge=INFINITY", "Invalid 'edge' value", {}},
        {"\"t\" file=a.jpg;intensity=1e999", "Invalid 'intensity' value", {}},
        {"\"t\" file=a.jpg;radius=20;quality=0;edge=nan", "Invalid 'edge' value", {}},
        {"\"t\" file=a.jpg;intensity=150;control=50;edge=10;iterations=3", "",
         {"a.jpg", "a.jpg", 2.0f, 1.5f, 0.5f, 0.1f, 3}},
        {"\"t\" file=a.jpg;intensity=-50;iterations=0", "", {"a.jpg", "a.jpg", 2.0f, -0.5f, 0.8f, 0.8f, 0}},
        {"\"t\" file=a.jpg;intensity=1e5;control=300", "", {"a.jpg", "a.jpg", 2.0f, 1000.0f, 3.0f}},
        {"\"t\" file=a.jpg;radius= 3.5x", "", {"a.jpg", "a.jpg", 3.5f}},
        {"\"t\" file=a.jpg;radius=0x10", "Invalid 'radius' value", {}}, // reads as 0, never as hex
        {"\"t\" profile=1", unrecognised + "profile'", {}},
        {"\"t\" file=a.jpg;save=", "", {"a.jpg", ""}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.raw);
        // A fresh request for each case, so that no value from an earlier command line can pass
        // for a default.
        CommandLineRequest request;
        std::string message;
        const bool ok = ParseCommandLine(c.raw, request, message);
        EXPECT_EQ(message, c.message);
        // The result and the message must agree: success leaves the message empty, and failure
        // fills it. After a failure the request's contents are not compared.
        EXPECT_EQ(ok, c.message.empty());
        if (!ok)
            continue;
        EXPECT_EQ(request.inputFile, c.parsed.input);
        EXPECT_EQ(request.outputFile, c.parsed.output);
        // These comparisons are exact, without a tolerance, so the parser must arrive at the very
        // float that the literal in the case stands for.
        EXPECT_EQ(request.params.radius, c.parsed.radius);
        EXPECT_EQ(request.params.intensity, c.parsed.intensity);
        EXPECT_EQ(request.params.control, c.parsed.control);
        EXPECT_EQ(request.params.edge, c.parsed.edge);
        EXPECT_EQ(request.params.iterations, c.parsed.iterations);
        // No tag in these cases touches the scale, so it must keep its value of 1.
        EXPECT_EQ(request.params.scale, 1.0f);
        EXPECT_EQ(request.quality, c.parsed.quality);
    }
}

TEST(ParseCommandLineTest, PercentagesAreFormedInDoubleThenStored)
{
    CommandLineRequest request;
    std::string message;
    ASSERT_TRUE(ParseCommandLine("\"t\" file=a;intensity=33.3", request, message));
    // The product is formed in double and rounded to float once. Multiplying floats instead could
    // differ in the last bit, which this exact comparison would catch.
    EXPECT_EQ(request.params.intensity, float(33.3 * 0.01));
}

// Both readers take the longest valid start of the text and ignore the rest: "7abc" is 7, "1e+" is
// 1, and "2,5" is 2 because only a point separates decimals. Text without a number gives 0, and
// hexadecimal stops after its leading zero.
TEST(NumberTextTest, ReadsLikeThePlainRuntimeWhateverTheLocale)
{
    const struct {
        const char* text;
        double value;
    } decimals[] = {
        {"3", 3}, {"  2.5", 2.5}, {"+4", 4}, {"-0.5", -0.5}, {".5", 0.5}, {"5.", 5}, {"1e2", 100},
        {"1E-1", 0.1}, {"1e", 1}, {"1e+", 1}, {"2,5", 2}, {"x", 0}, {"", 0}, {"-", 0}, {".", 0},
        {"0x1p3", 0}, {"7abc", 7},
    };
    for (const auto& c : decimals) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDecimal(c.text), c.value);
    }
    // Infinities and NaN are read as such, and 1e400 overflows a double, so callers have to test
    // for finite values. The check uses isfinite because NaN never compares equal, even to itself.
    for (const char* text : {"nan", "NaN", "-nan", "inf", "-Inf", "infinity", "1e400"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(std::isfinite(ParseDecimal(text)));
    }
    // Fractions are cut off, so "4.9" gives 4, and values beyond 32 bits stop at the nearest limit
    // instead of wrapping. The lowest value is written as a subtraction to keep its literal within
    // range.
    const struct {
        const char* text;
        int32_t value;
    } integers[] = {
        {"3", 3}, {" -7", -7}, {"+2", 2}, {"4.9", 4}, {"x", 0}, {"", 0},
        {"99999999999", 2147483647}, {"-99999999999", int32_t(-2147483647 - 1)},
    };
    for (const auto& c : integers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInteger(c.text), c.value);
    }
}

// Kind 1 is JPEG, 2 is 8-bit TIFF and 3 is 16-bit TIFF. The endings are matched in all lower or
// all upper case only; other names, such as "out.jpeg" or "out.Tif", keep the source kind. ".jpg"
// counts anywhere in the path, even in a directory name, but ".tif" wins over it. A TIFF name
// gives 2 unless the source is already 3, which keeps its 16 bits.
TEST(OutputKindTest, NameDecidesTheWriter)
{
    const struct {
        const char* name;
        int32_t sourceKind, kind;
    } cases[] = {
        {"out.jpg", 2, 1},     {"out.JPG", 3, 1},      {"out.tif", 1, 2},  {"out.TIF", 1, 2},
        {"out.jpg.tif", 1, 2}, {"/a.jpg/out.png", 2, 1}, {"out.png", 1, 1}, {"out.Tif", 3, 3},
        {"out.jpeg", 2, 2},    {"out.tif", 3, 3},      {"out.TIF", 3, 3},  {"out.jpg", 3, 1},
        {"out.bmp", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " from kind " << c.sourceKind);
        EXPECT_EQ(OutputKindFor(c.name, c.sourceKind), c.kind);
    }
}

class RunCommandLineTest : public testing::Test {
protected:
    // Writes a 48 x 40 JPEG into the test's directory and answers its path. Kind 1 makes Save
    // choose the JPEG writer. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    std::string MakeJpeg(const std::string& name)
    {
        ImageBuffer image;
        FillPattern(image, 48, 40);
        image.kind = 1;
        const std::string path = dir.Path(name);
        EXPECT_TRUE(image.Save(path.c_str(), 5));
        return path;
    }
    TempDir dir;
};

TEST_F(RunCommandLineTest, SharpensAJpegInPlace)
{
    const std::string photo = MakeJpeg("photo.jpg");
    const std::string before = ReadWholeFile(photo);
    ScriptedUi ui;
    EXPECT_EQ(RunCommandLine(kProgram + "file=" + photo + ";radius=3", ui), 0);
    EXPECT_EQ(ui.waitsBegun, 1);
    // Without a save tag the output is the input, so changed bytes show that the file was
    // rewritten. Reloading it then shows that it is still a JPEG of the same width.
    EXPECT_NE(ReadWholeFile(photo), before);
    ImageBuffer back;
    std::string error;
    ASSERT_EQ(back.Load(photo.c_str(), error), 1);
    EXPECT_EQ(back.width, 48);
    EXPECT_EQ(back.kind, 1);
}

// The output name alone turns the JPEG into an 8-bit TIFF. The quality tag is accepted although
// the output is not a JPEG.
TEST_F(RunCommandLineTest, WritesTheNamedOutputAndLeavesTheInput)
{
    const std::string photo = MakeJpeg("photo.jpg");
    const std::string before = ReadWholeFile(photo);
    ScriptedUi ui;
    EXPECT_EQ(RunCommandLine(kProgram + "file=" + photo + ";save=" + dir.Path("out.tif") + ";quality=2", ui), 0);
    EXPECT_EQ(ReadWholeFile(photo), before);
    ImageBuffer back;
    std::string error;
    ASSERT_EQ(back.Load(dir.Path("out.tif").c_str(), error), 1);
    EXPECT_EQ(back.kind, 2);
}

TEST_F(RunCommandLineTest, SixteenBitTiffStaysSixteenBitUnderATiffName)
{
    ImageBuffer image;
    FillPattern(image, 30, 20);
    const std::string photo = dir.Path("deep.tif");
    ASSERT_TRUE(image.WriteTiff16(photo.c_str()));
    // The first pass overwrites the input itself, and the second writes to a separate file with an
    // upper-case ending. The second therefore sharpens the result of the first.
    for (const char* tags : {"", ";save=OUT.TIF"}) {
        SCOPED_TRACE(tags);
        ScriptedUi ui;
        const std::string output = *tags ? dir.Path("OUT.TIF") : photo;
        const std::string save = *tags ? ";save=" + output : "";
        EXPECT_EQ(RunCommandLine(kProgram + "file=" + photo + save, ui), 0);
        ImageBuffer back;
        std::string error;
        ASSERT_EQ(back.Load(output.c_str(), error), 1);
        EXPECT_EQ(back.kind, 3);
        // Low bytes survive: the samples are not cut to 8 bits.
        bool lowBytes = false;
        // 600 is 30 x 20, one red sample for each pixel. A single non-zero low byte is enough.
        for (int32_t k = 0; k < 600; ++k)
            lowBytes = lowBytes || (back.red[k] & 0xFF) != 0;
        EXPECT_TRUE(lowBytes);
    }
}

TEST_F(RunCommandLineTest, FilterWithoutWorkMemoryIsAnUnexpectedErrorAndWritesNothing)
{
    const std::string photo = MakeJpeg("photo.jpg");
    const std::string before = ReadWholeFile(photo);
    ScriptedUi ui;
    ui.ExpectMessage("Tessvale", "Unexpected error", MessageStyle::IconInformation);
    scratchFailureCountdown.store(0); // the filter's first request for memory fails
    EXPECT_EQ(RunCommandLine(kProgram + "file=" + photo, ui), 1);
    // The countdown is shared by the whole process, so it is put back before another test can meet
    // it. The run above is checked with EXPECT, which does not leave the test early and skip this
    // line.
    scratchFailureCountdown.store(-1);
    EXPECT_EQ(ReadWholeFile(photo), before);
}

// The cases fail at different stages: loading, saving and parsing. An empty save value is not
// replaced by the input name, so saving fails with an empty name in the message.
TEST_F(RunCommandLineTest, FailuresAreReportedAndExitWithOne)
{
    const std::string photo = MakeJpeg("photo.jpg");
    WriteWholeFile(dir.Path("notes.txt"), "not an image");
    const struct {
        std::string tags;
        std::string message;
        unsigned style;
    } cases[] = {
        {"file=" + dir.Path("missing.jpg"), "Unknown image type", MessageStyle::IconWarning},
        {"file=" + dir.Path("notes.txt"), "Unknown image type", MessageStyle::IconWarning},
        {"file=" + photo + ";save=" + dir.Path("no/such/out.jpg"),
         "Could not save the image to '" + dir.Path("no/such/out.jpg") + "'", MessageStyle::IconWarning},
        {"file=" + photo + ";save=", "Could not save the image to ''", MessageStyle::IconWarning},
        {"file=" + photo + ";size=3", "Invalid command line.\nUnrecognised tag 'size'", MessageStyle::IconWarning},
        {"file=" + photo + ";quality=9", "Invalid 'quality' value", MessageStyle::IconWarning},
    };
    const std::string before = ReadWholeFile(photo);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tags);
        ScriptedUi ui;
        ui.ExpectMessage("Tessvale", c.message, c.style);
        EXPECT_EQ(RunCommandLine(kProgram + c.tags, ui), 1);
    }
    // Checked once after all cases: no failing run may have touched the input, including the bad
    // tag and quality cases, whose output would have been the photo itself.
    EXPECT_EQ(ReadWholeFile(photo), before);
}

} // namespace
