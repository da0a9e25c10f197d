// Inside the platform: the decoders behind LoadPixmap and LoadSound, and the hand-over of results
// decoded ahead (platform/decode_ahead.h). The decoders touch no shared state, so any thread may run
// them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

std::unique_ptr<Pixmap> DecodePictureFile(const std::string& url);             // nullptr on failure
bool DecodeSoundFile(const std::string& url, std::vector<short>& mono, int& rate);

// A strip's cells as LoadAnimImage cuts them: cellCount frames, blank past the strip's end; false
// when not even one cell fits.
bool CutIntoCells(const Pixmap& strip, int cellWidth, int cellHeight, int firstCell, int cellCount,
                  std::vector<Pixmap>& frames);

// A result decoded ahead for this url, taken once; false when none was asked for (decode it here).
bool TakeDecodedPicture(const std::string& url, std::unique_ptr<Pixmap>& out);
// The same for a strip asked for with exactly these cells; `ok` false when it could not be cut.
bool TakeDecodedCells(const std::string& url, int cellWidth, int cellHeight, int firstCell, int cellCount, bool& ok,
                      std::vector<Pixmap>& frames);
bool TakeDecodedSound(const std::string& url, bool& ok, std::vector<short>& mono, int& rate);

// Large JPEGs are decoded in bands on a few threads; off, in one pass (tests compare the two).
void SetJpegBandsForTests(bool on);
