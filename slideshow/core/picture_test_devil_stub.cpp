// Stand-ins for incomplete DevIL installations, built as libIL.so.1 / libILU.so.1 into test
// folders. STUB_ILU_WITHOUT_SHARPEN gives an ILU library that has every entry point the holder
// needs except iluSharpen; without it the library exports nothing DevIL would.
#ifdef STUB_ILU_WITHOUT_SHARPEN
extern "C" {
void iluInit() {}
unsigned char iluRotate(float) { return 1; }
void iluImageParameter(unsigned int, unsigned int) {}
unsigned char iluScale(unsigned int, unsigned int, unsigned int) { return 1; }
unsigned char iluAlienify() { return 1; }
unsigned char iluContrast(float) { return 1; }
unsigned char iluInvertAlpha() { return 1; }
unsigned char iluNegative() { return 1; }
unsigned char iluNoisify(float) { return 1; }
unsigned char iluPixelize(unsigned int) { return 1; }
}
#else
extern "C" int picture_stub_marker() { return 0; }
#endif
