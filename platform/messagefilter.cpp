/*
 * Accepts every message, does nothing and reports success.
 */
#include "messagefilter.h"

bool MessageFilter::allow(unsigned message) {
    (void)message;
    return true;
}
