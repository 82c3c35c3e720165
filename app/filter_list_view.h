#pragma once

#include <cstdint>
#include <string>

#include "engine/filter_params.h"
#include "toolkit/qrm_scrollpane.h"

class MainFrame;

// The list under the Add/Delete bar: "Original", then one row per
// alternative in the order of adding, 18 pixels a row. A click shows that
// version and, for an alternative, puts its parameters back into the panel.
//
// The list scrolls by rows: its content is every row, and the row at the
// pane's top is firstRow (the "Original" row being row 0 of the content).
class FilterListView : public QRMscrollpane {
public:
    explicit FilterListView(MainFrame* owner);

    bool CreateChild();
    // The content from the number of rows, then the scroll bars; the first
    // row shown is brought back when the list has shrunk past it.
    void UpdateContentSize();

    void OnDraw(DeviceContext* dc) override;
    void OnMouseDown(int code, int x, int y) override;

    // The version shown in the pane's row at client y: -1 for "Original",
    // else the alternative's index; below -1 or at/after the count there is
    // none.
    int32_t VersionAt(int y) const;

    MainFrame* owner;
};

// An alternative's row text: radius, intensity, control and edge (the three
// fractions as whole percentages), iterations; the defaults read
// "2.00,200,80,80,1".
std::string AlternativeLabel(const FilterParams& params);
