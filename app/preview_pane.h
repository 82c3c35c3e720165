#pragma once

#include "toolkit/qrm_pane.h"

class MainFrame;

// The top of the right-hand column: the preview crop above its sharpened
// version, one screen pixel per image pixel. It takes no input.
class PreviewPane : public QRMpane {
public:
    explicit PreviewPane(MainFrame* owner);

    bool CreateChild();

    void OnCreated() override;
    void OnSized(uint32_t type, int cx, int cy) override;
    void OnDraw(DeviceContext* dc) override;

    MainFrame* owner;
};
