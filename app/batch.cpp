// Batch processing: many files sharpened with the current parameters.

#include "app/main_frame.h"

void MainFrame::BatchProcess() {}
