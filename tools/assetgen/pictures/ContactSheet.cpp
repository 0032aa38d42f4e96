/*
 * Shrinks pictures into a grid of captioned thumbnails and writes them as one PNG. Cubes are first
 * unfolded into a flat cross, then take the same path as other pictures. Thumbnails are painted
 * straight onto the sheet, while captions are drawn on a separate canvas and composited last, so
 * both loops must compute the same cell positions.
 */
#include "tools/assetgen/pictures/ContactSheet.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/pictures/Canvas.h"
#include "tools/assetgen/pictures/PictureBytes.h"
#include "tools/assetgen/pictures/Text.h"

namespace assetgen::pictures {
namespace {

constexpr int kCellWidth = 400, kCellHeight = 290, kThumbWidth = 380, kThumbHeight = 240, kColumns = 6;

// Area-averaged reduction to w × h.
Image Reduce(const Image& src, int w, int h) {
  Image dst(w, h);
  for (int y = 0; y < h; ++y) {
    // Integer bounds make neighbouring blocks meet without gap or overlap. From 1024 to 380
    // pixels, column 0 averages source columns 0-1 and column 1 averages 2-4, hence the division
    // by the real block size below. The max keeps a block from being empty.
    int y0 = y * src.height() / h, y1 = std::max(y0 + 1, (y + 1) * src.height() / h);
    for (int x = 0; x < w; ++x) {
      int x0 = x * src.width() / w, x1 = std::max(x0 + 1, (x + 1) * src.width() / w);
      Rgba sum;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) sum = Plus(sum, src.at(sx, sy));
      dst.at(x, y) = Scaled(sum, 1.0f / float((y1 - y0) * (x1 - x0)));
    }
  }
  return dst;
}

// A cube's faces laid out as a cross: +Y on top, then -X +Z +X -Z, -Y below.
Image UnfoldCube(const CubeMap& cube) {
  int n = cube.size;
  Image out(4 * n, 3 * n, {0.1f, 0.1f, 0.1f, 1});
  // Column and row of each face in the cross, in the order +X, -X, +Y, -Y, +Z, -Z.
  const int place[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) out.at(place[f][0] * n + x, place[f][1] * n + y) = cube.faces[f].at(x, y);
  return out;
}

void Paint(Image& sheet, const Image& thumb, int left, int top, bool showAlpha) {
  for (int y = 0; y < thumb.height(); ++y)
    for (int x = 0; x < thumb.width(); ++x) {
      Rgba backdrop{0.20f, 0.23f, 0.27f, 1};
      Rgba p = thumb.at(x, y);
      sheet.at(left + x, top + y) = showAlpha ? Over(p, backdrop) : Rgba{p.r, p.g, p.b, 1};
    }
}

}  // namespace

bool WriteContactSheet(const std::string& path, const std::vector<PictureFile>& files) {
  // Rounds up: 7 files give 12 / 6 = 2 rows and a sheet 600 pixels high; no files still give a
  // 20-pixel strip.
  int rows = int(files.size() + kColumns - 1) / kColumns;
  int width = kColumns * kCellWidth, height = rows * kCellHeight + 20;
  Image sheet(width, height, {0.06f, 0.06f, 0.07f, 1});
  for (size_t i = 0; i < files.size(); ++i) {
    const PictureFile& f = files[i];
    Image source = f.kind == FileKind::DdsCube ? UnfoldCube(f.cube) : f.image;
    // The tighter side decides: 1024×512 gives min(0.371, 0.469), so a 380×190 thumbnail. The cap
    // at 1 below keeps small pictures at their own size.
    float scale = std::min(float(kThumbWidth) / float(source.width()), float(kThumbHeight) / float(source.height()));
    scale = std::min(scale, 1.0f);
    int tw = std::max(1, int(std::lround(source.width() * scale))), th = std::max(1, int(std::lround(source.height() * scale)));
    Image thumb = Reduce(source, tw, th);
    int cx = int(i % kColumns) * kCellWidth, cy = int(i / kColumns) * kCellHeight + 10;
    Paint(sheet, thumb, cx + (kCellWidth - tw) / 2, cy + (kThumbHeight - th) / 2, f.kind == FileKind::PngRgba);
  }

  // Names over the thumbnails' cells, drawn with cairo onto the sheet.
  Canvas labels(width, height);
  SetColor(labels.cr(), {0.85f, 0.85f, 0.88f});
  TextStyle style{"DejaVu Sans", 15, 0};
  for (size_t i = 0; i < files.size(); ++i) {
    const PictureFile& f = files[i];
    // A cube's caption gives the size of one face, not of the unfolded cross.
    int w = f.kind == FileKind::DdsCube ? f.cube.size : f.image.width();
    int h = f.kind == FileKind::DdsCube ? f.cube.size : f.image.height();
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s  %d×%d%s", f.name.c_str(), w, h, f.kind == FileKind::DdsCube ? "×6" : "");
    int cx = int(i % kColumns) * kCellWidth, cy = int(i / kColumns) * kCellHeight + 10;
    DrawText(labels.cr(), caption, style, cx + kCellWidth / 2.0, cy + kThumbHeight + 24, Align::Center);
  }
  Composite(sheet, labels.ToImage());

  // Three channels drop the alpha, and rows are packed, which is why the stride below is width *
  // 3.
  auto bytes = PictureBytes(sheet, 3, Dither::Off);
  if (!stbi_write_png(path.c_str(), width, height, 3, bytes.data(), width * 3)) {
    std::fprintf(stderr, "pictures: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace assetgen::pictures
