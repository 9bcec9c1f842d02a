// Paths arriving at the window program (the command line, drops, the file dialog, open requests)
// on their way into file_queue. A folder stands for the GIF files of its tree (walk_gif_files, in path
// order); anything else is queued as it is, unchecked.
//
// Folders are walked on a thread of their own, which queues what it finds as it goes, a slice at a
// time, so a large tree never holds up the UI thread and the worker starts on its first files while
// the walk goes on. Every arrival keeps its place: the paths of a later arrival are queued only after
// all of an earlier one. An arrival without folders, with nothing ahead of it, is queued at once as
// one unit, before queue_arrival returns.
#pragma once

#include <string>
#include <vector>

void queue_arrival(const std::vector<std::string> &paths);
// True while some arrival still has paths to queue (a folder is being walked).
bool arrivals_pending();
// Drops what has not been queued yet and ends the walking thread (it stops between two files).
// Later arrivals start it again.
void stop_arrivals();
