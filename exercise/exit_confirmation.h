// The exit confirmation: ends the program after removing the work files, or returns on no.
#pragma once

void SalirPrograma();
