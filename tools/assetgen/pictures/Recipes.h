// The recipes of the pictures family, one file (or a few sharing their work)
// each. Each lives in the source file of the same name.
#pragma once

#include <vector>

#include "tools/assetgen/pictures/Picture.h"

namespace assetgen::pictures {

// Pictures the show loads by name.
std::vector<PictureFile> DrawLoadingScreen();   // loading.jpg
std::vector<PictureFile> DrawMilkyRed();        // milkyred.jpg
std::vector<PictureFile> DrawRadialBurst();     // radial.png
std::vector<PictureFile> DrawIntroTitles();     // IntroOver1.png, IntroOver2.png
std::vector<PictureFile> DrawDirtOverlay();     // dirt-overlay.png
std::vector<PictureFile> DrawPartTitle();       // PartOver1.png
std::vector<PictureFile> DrawGreetings();       // greets.png
std::vector<PictureFile> DrawParticleGlow();    // particletexture.jpg
std::vector<PictureFile> DrawAtariBee();        // AtariBee.jpg
std::vector<PictureFile> DrawAcidSmiley();      // acid.jpg
std::vector<PictureFile> DrawFireParticle();    // fireparticle.png

// The program's icon for the desktop (installed, not loaded by the show).
std::vector<PictureFile> DrawAppIcon();         // tessary-icon.png

// The scenes' textures (names in TextureNames.h).
std::vector<PictureFile> DrawGasGiant();
std::vector<PictureFile> DrawPlanetRing();
std::vector<PictureFile> DrawMoonRock();
std::vector<PictureFile> DrawMetalPanels();
std::vector<PictureFile> DrawMetalPlate();
std::vector<PictureFile> DrawBlobSkin();
std::vector<PictureFile> DrawFloor();
std::vector<PictureFile> DrawAlienSkin();
std::vector<PictureFile> DrawAlienMembrane();
std::vector<PictureFile> DrawPlasmaGlow();
std::vector<PictureFile> DrawSpaceEnvironment();
std::vector<PictureFile> DrawStudioEnvironment();
std::vector<PictureFile> DrawStageEnvironment();
std::vector<PictureFile> DrawGalaxyBackdrop();

}  // namespace assetgen::pictures
