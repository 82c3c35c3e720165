#include "foundation/early_write_back.h"

#include <fcntl.h>

void EarlyWriteBack::WrittenUpTo(int64_t end)
{
    if (end - handedOver < kStep)
        return;
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    // Starts the writing of the range and returns; fsync still waits for it.
    sync_file_range(descriptor, off_t(handedOver), off_t(end - handedOver), SYNC_FILE_RANGE_WRITE);
#endif
    handedOver = end;
}
