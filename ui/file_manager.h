// The way to the outputs: the desktop's file manager with a file selected.
#pragma once

#include <string>

class QObject;

// Asks the file manager to show path (bytes; absolute) selected in its folder
// (org.freedesktop.FileManager1.ShowItems on the session bus). When no file manager answers there,
// the folder is opened with the desktop's program for folders (xdg-open) instead. Returns at once;
// context: the object whose life bounds the wait for the answer.
void show_in_file_manager(const std::string &path, QObject *context);
