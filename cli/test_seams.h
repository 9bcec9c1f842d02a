// Where a build of vantorel-cli for the tests reaches into a run: the program's own build adds
// nothing there (test_seams.cpp); the tests build the tool a second time with their own definition
// (tests/cli/commit_pause.cpp), which sets the run's hooks, so that nothing of theirs is in the
// program.
#pragma once

#include "file_job.h"

// Called once the run is made, before any file is converted.
void add_test_seams(Run &run);
