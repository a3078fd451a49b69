/*
 * Defines the shared LanguageSetting text, empty until a program assigns it.
 */
#include "toolkit/toolkit.h"

std::string LanguageSetting;
