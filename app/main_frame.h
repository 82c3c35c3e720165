#pragma once

#include <cstdint>
#include <string>

#include "app/filtered_image.h"
#include "app/preview_geometry.h"
#include "engine/filter_params.h"
#include "engine/image_buffer.h"
#include "foundation/qrm_array.h"
#include "toolkit/qrm_frame.h"

class FilterListView;
class ImageView;
class PreviewPane;
class QRMbuttonbar;
class Ui;

// The main window: the three button bars, the image view, the preview pane
// and the list of alternatives, and everything they work on.
//
// One object whose facets live in files named for them:
//   main_frame.cpp         construction, creation of the children, the
//                          command dispatch, destruction
//   main_frame_layout.cpp  layout, the panel's drawing, parameter and zoom
//                          steps
//   image_view.cpp         the view, the preview rectangle and its moves
//   preview_pane.cpp       the crop above its sharpened version
//   filter_list_view.cpp   the list of versions
//   open_save.cpp          Load, Save and the reset after a new original
//   alternatives.cpp       Add and Delete
//   clipboard_commands.cpp Copy and Paste
//   batch.cpp              batch processing (progress_box.cpp: its box)
//   crosses_export.cpp     the F9 export
// The facets read and write the fields directly.
//
// Made with new; its window deletes it once destroyed (which also ends the
// event loop when it is the main window). Everything the desktop offers
// beyond the window (message boxes, the wait cursor, dialogs, the
// clipboard) goes through `ui`.
class MainFrame : public QRMframe {
public:
    static constexpr const char* kTitle = "Tessvale 1.1 - by Kelvor";
    // The outer rectangle at creation: 930 x 650 at (20, 20).
    static constexpr Rect kStartRect{20, 20, 950, 670};

    // Initialises the image library, records the start directory and reads
    // the settings file from the current directory. Creates no window.
    explicit MainFrame(Ui& ui);
    // Writes the settings file into the start directory, deletes the
    // children, releases the image library, then the alternatives and images.
    ~MainFrame() override;

    // Creates the frame window (and through OnCreated its children); answers
    // whether it was made.
    bool CreateMainWindow();

    // --- hooks ---
    void OnCreated() override;
    void OnSized(uint32_t type, int cx, int cy) override;
    void OnDraw(DeviceContext* dc) override;
    void OnCommand(uint32_t id) override;
    void OnKeyPressed(uint32_t key, uint32_t repeatCount, uint32_t flags) override;

    // --- commands (each in its facet's file) ---
    void OpenImage();
    void SaveImage();
    void OnNewOriginal();
    void AddFiltered();
    void DeleteFiltered();
    void CopyToClipboard();
    void PasteFromClipboard();
    void BatchProcess();
    void ExportCrosses();

    // Steps one parameter (ids 1101..1105, 1201..1205) and sharpens the
    // preview again; the panel shows the new value before the work starts.
    void StepParameter(uint32_t id);
    // Zoom in (103) or out (104); the view is repainted when the zoom changed.
    void StepZoom(uint32_t id);

    // The preview rectangle (image_view.cpp).
    void MovePreviewRect(int cx, int cy);
    void ClampPreviewRect();

    // The image the view shows: the selected alternative, or the original.
    ImageBuffer& ShownImage();

    // The one place that decides which image commands (Save, Copy, Zoom in,
    // Zoom out, Add, Delete) can be used: all of them while an original is
    // loaded, none without one.
    void EnableImageCommands(bool on);

    // --- fields ---
    QRMbuttonbar* toolBar = nullptr;
    QRMbuttonbar* paramBar = nullptr;
    QRMbuttonbar* editBar = nullptr;
    ImageView* imageView = nullptr;
    PreviewPane* previewPane = nullptr;
    FilterListView* filterList = nullptr;
    ImageBuffer original;
    ImageBuffer previewCrop;
    ImageBuffer previewSharpened;
    PreviewRect previewRect;
    FilterParams params;
    int32_t panelX = 0;
    int32_t separatorY = 29;
    int32_t previewY = 29;
    int32_t panelY = 333;
    double zoom = 1.0;
    QRMarray<FilteredImage*, QRMflavour::OwningObjects> alternatives;
    int32_t selection = -1;
    std::string fileNameBuffer;
    std::string startDirectory;

    Ui& ui;
    // Left edge of the panel's value rectangles, from panelX: wide enough
    // for the widest value the settings allow, in the panel's font.
    int32_t valueLeft = 70;

private:
    void MeasureValueColumn();
};
