// The start-up screens: the title banner and the licence notice drawn over it.
#pragma once

// Clears the screen and draws the banner on rows 1 to 7 (green when ColourSetting is "C").
void TitleScreen();
// The English and the Spanish licence boxes with their function keys, over the title screen.
void WarrantyNotice();
