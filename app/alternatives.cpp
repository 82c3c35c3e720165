// Adding and deleting alternative sharpenings.

#include "app/main_frame.h"

void MainFrame::AddFiltered() {}

void MainFrame::DeleteFiltered() {}
