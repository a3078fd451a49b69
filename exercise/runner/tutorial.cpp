#include "exercise/runner/tutorial.h"

void Tutorial() {}
