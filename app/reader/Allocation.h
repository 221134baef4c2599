// Whether the reader was refused memory since it last asked to forget (Allocation.cpp).
#pragma once

#include <csignal>

namespace PictureReader {

// Safe in a signal handler.
bool allocationRefused();
void forgetRefusedAllocations();

}  // namespace PictureReader
