// Every file the pictures family must write into data/, with what the program
// and the scenes expect of it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace picture_tests {

// The kind picks the loader and the channel count in PictureFileTest: DdsCube goes through
// DecodeDds, the others through DecodePicture with 4 channels for PngAlpha, 1 for PngGrey and 3
// for Jpeg and PngRgb. A PngAlpha file must also use a wide range of alpha.
enum class Kind { Jpeg, PngAlpha, PngRgb, PngGrey, DdsCube };

// The table fills this by position, so the order of the fields matters. Swapping the two flags in
// a row still compiles and changes which tests apply.
struct Expected {
  std::string name;
  Kind kind;
  int width, height;  // for a cube map: the face size
  bool texture;       // a material texture: sides must be powers of two
  // True puts the file into TilingTest, which checks the wrap in both directions. A texture may be
  // a power of two and still not tile, as blobskin.jpg is.
  bool tiles;         // wraps seamlessly in u and v
};

// Test names print the file, not the bytes of the record.
inline void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

// The table is built on the first call and, being a static in an inline function, is one object
// shared by the test files that include this header.
inline const std::vector<Expected>& ExpectedPictures() {
  // A new row adds a case to PictureFileTest and a name to the set DeterminismTest compares with
  // the generator's output, where a missing file and an extra one both fail. It can also raise the
  // least height of the contact sheet: 47 rows need (47 + 5) / 6 = 8 lines of cells, 2240 pixels.
  static const std::vector<Expected> table = {
      // Pictures the program names.
      {"loading.jpg", Kind::Jpeg, 1920, 1080, false, false},
      {"milkyred.jpg", Kind::Jpeg, 1920, 1080, false, false},
      {"radial.png", Kind::PngAlpha, 1280, 720, false, false},
      {"IntroOver1.png", Kind::PngAlpha, 1920, 1080, false, false},
      {"IntroOver2.png", Kind::PngAlpha, 1920, 1080, false, false},
      {"dirt-overlay.png", Kind::PngAlpha, 1920, 1080, false, false},
      {"PartOver1.png", Kind::PngAlpha, 1920, 1080, false, false},
      {"greets.png", Kind::PngAlpha, 1920, 1080, false, false},
      {"particletexture.jpg", Kind::Jpeg, 256, 256, true, false},
      {"AtariBee.jpg", Kind::Jpeg, 256, 256, true, false},
      {"acid.jpg", Kind::Jpeg, 256, 256, true, false},
      {"fireparticle.png", Kind::PngAlpha, 256, 256, true, false},
      // The scenes' texture set.
      {"gasgiant.jpg", Kind::Jpeg, 1024, 512, true, false},
      {"ring.png", Kind::PngAlpha, 1024, 512, true, false},
      {"ringglow.jpg", Kind::Jpeg, 1024, 512, true, false},
      {"moonrock.jpg", Kind::Jpeg, 512, 512, true, true},
      {"moonrock_normal.png", Kind::PngRgb, 512, 512, true, true},
      {"moonrock_height.png", Kind::PngGrey, 512, 512, true, true},
      {"floor.jpg", Kind::Jpeg, 512, 512, true, true},
      {"floor_normal.png", Kind::PngRgb, 512, 512, true, true},
      {"floor_height.png", Kind::PngGrey, 512, 512, true, true},
      {"metalpanels.jpg", Kind::Jpeg, 512, 512, true, true},
      {"metalpanels_normal.png", Kind::PngRgb, 512, 512, true, true},
      {"metalpanels_height.png", Kind::PngGrey, 512, 512, true, true},
      {"windowlights.jpg", Kind::Jpeg, 512, 512, true, true},
      {"metalplate.jpg", Kind::Jpeg, 512, 512, true, true},
      {"metalplate_normal.png", Kind::PngRgb, 512, 512, true, true},
      {"metalplate_height.png", Kind::PngGrey, 512, 512, true, true},
      {"blobskin.jpg", Kind::Jpeg, 1024, 512, true, false},
      {"blobskin_normal.png", Kind::PngRgb, 1024, 512, true, false},
      {"blobskin_height.png", Kind::PngGrey, 1024, 512, true, false},
      {"alienskin.jpg", Kind::Jpeg, 512, 512, true, true},
      {"alienskin_normal.png", Kind::PngRgb, 512, 512, true, true},
      {"alienskin_height.png", Kind::PngGrey, 512, 512, true, true},
      {"alienglow.jpg", Kind::Jpeg, 512, 512, true, true},
      {"alienmembrane.png", Kind::PngAlpha, 512, 512, true, true},
      {"plasma.jpg", Kind::Jpeg, 512, 512, true, true},
      {"plasmaball.jpg", Kind::Jpeg, 512, 512, true, true},
      // The desktop icon.
      {"tessary-icon.png", Kind::PngAlpha, 256, 256, false, false},
      {"env_space.jpg", Kind::Jpeg, 1024, 512, true, false},
      {"env_studio.jpg", Kind::Jpeg, 1024, 512, true, false},
      {"spacecube.dds", Kind::DdsCube, 512, 512, true, false},
      {"studiocube.dds", Kind::DdsCube, 256, 256, true, false},
      {"env_stage.jpg", Kind::Jpeg, 1024, 512, true, false},
      {"env_stage_gold.jpg", Kind::Jpeg, 1024, 512, true, false},
      {"stagecube.dds", Kind::DdsCube, 256, 256, true, false},
      {"backdrop.jpg", Kind::Jpeg, 2048, 1024, true, false},
  };
  // The reference stays valid after the call because the table is static, so callers can loop over
  // it without a copy.
  return table;
}

}  // namespace picture_tests
