#pragma once

#include "toolkit/qrm_scrollpane.h"

class MainFrame;

// The list under the Add/Delete bar: "Original", then one row per
// alternative, 18 pixels a row; a click shows that version.
class FilterListView : public QRMscrollpane {
public:
    explicit FilterListView(MainFrame* owner);

    bool CreateChild();
    void UpdateContentSize();

    void OnDraw(DeviceContext* dc) override;
    void OnMouseDown(int code, int x, int y) override;

    MainFrame* owner;
};
