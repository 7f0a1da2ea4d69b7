/*
 * Three fixed numbers that together give the version 1.47.7.
 */
#include "toolkit/core/version.h"

int kvlVersionMajor() {
    return 1;
}
int kvlVersionMinor() {
    return 47;
}
int kvlVersionRevision() {
    return 7;
}
