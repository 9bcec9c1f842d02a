/*
 * Defines the hook as doing nothing, leaving the run as made.
 */
#include "test_seams.h"

void add_test_seams(Run &) {}
