// View configuration file (.cfg): read into and written from the view globals.
#pragma once

// 0 read and applied, 1 cannot open, 2 not conform.
int Lecture_Config(const char* path);
// 0 written, 1 null path, 2 cannot be written.
int Sauve_Config(const char* path);
