// tulko: the exercise program.
#include "console/app.h"
#include "exercise/main_module.h"

int main(int argc, char** argv) { return con::run_program(argc, argv, MainModule); }
