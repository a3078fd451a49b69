// Sizes designed for a 96 pixels-per-inch screen, grown for a finer one.
#pragma once

// A size for a screen of ppi pixels per inch: v × ppi ÷ 96 above 96, else v (never smaller).
int ScaleForDpi(int value, double pixelsPerInch);
