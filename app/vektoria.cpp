// Program entry.
#include "app/startup.h"

// Passes the command line to RunProgram and exits with its result.
int main(int argc, char** argv) { return vektoria::RunProgram(argc, argv); }
