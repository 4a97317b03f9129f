#include "window/exchange_guard.h"

// The guard is all in its header; this file gives it its meta-object.
#include "moc_exchange_guard.cpp"
