#include "platform/PictureHeap.h"

#include <malloc.h>

namespace platform {

void KeepPictureBuffersInHeap() {
    mallopt(M_MMAP_THRESHOLD, int(kHeapBufferBytes));
    mallopt(M_TOP_PAD, int(kHeapGrowthBytes));
    mallopt(M_TRIM_THRESHOLD, int(kHeapGrowthBytes));
}

} // namespace platform
