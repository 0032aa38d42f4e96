#include "demo/SpriteTable.h"

namespace {

// The beat flashes: down-ramps on the camera cuts and mode changes, up-ramps
// into each section boundary where the next key flashes down again.
constexpr FadeKey kRadialKeys[] = {
    {0, 750, 1.0f, 0.0f},           {1745, 2495, 0.9f, 0.0f},       {3460, 4210, 0.9f, 0.0f},
    {5175, 5925, 0.9f, 0.0f},       {6885, 7635, 0.9f, 0.0f},       {8600, 9350, 0.9f, 0.0f},
    {10315, 11065, 0.9f, 0.0f},     {13170, 14170, 0.0f, 1.1f},     {27885, 28385, 1.1f, 0.0f},
    {34785, 35285, 1.1f, 0.0f},     {40000, 41000, 0.0f, 1.1f},     {41000, 41500, 1.0f, 0.0f},
    {54000, 55000, 0.0f, 1.1f},     {55000, 55500, 1.0f, 0.0f},     {61500, 62000, 1.1f, 0.0f},
    {68500, 69500, 1.1f, 0.0f},     {81000, 82000, 0.0f, 1.1f},     {82000, 82500, 1.1f, 0.0f},
    {96000, 97000, 1.1f, 0.0f},     {108800, 109800, 0.0f, 1.1f},   {109800, 110300, 1.1f, 0.0f},
};
constexpr FadeKey kIntro1Keys[] = {{6885, 8135, 2.5f, 0.0f}};
constexpr FadeKey kIntro2Keys[] = {{10315, 12815, 2.5f, 0.0f}};
constexpr FadeKey kDirtKeys[] = {
    {14170, 27000, 0.1f, 0.5f}, {27000, 41000, 0.5f, 0.1f}, {68500, 82000, 0.7f, 0.7f}};
constexpr FadeKey kGreetsKeys[] = {{125800, 129800, 0.0f, 1.1f}, {129800, 133800, 1.1f, 0.0f}};
constexpr FadeKey kPartKeys[] = {{82000, 96000, 1.0f, 0.5f}};
// White beats of sections 3 and 6, then the fade to white over the outro.
constexpr FadeKey kFlashKeys[] = {
    {44900, 45400, 1.5f, 0.0f},   {48900, 49400, 1.5f, 0.0f},   {52900, 53400, 1.5f, 0.0f},
    {113700, 114200, 1.5f, 0.0f}, {117700, 118200, 1.5f, 0.0f}, {121700, 122200, 1.5f, 0.0f},
    {125700, 126200, 1.5f, 0.0f}, {129700, 130200, 1.5f, 0.0f}, {130000, 135000, 0.0f, 1.5f},
};

constexpr SpriteSpec kLoading{"loadingSprite", L"loading.jpg", SpriteTarget::Full, false, 0.0f,
                              false, {}};

constexpr SpriteSpec kShowSprites[] = {
    {"compositeSprite", L"", SpriteTarget::Full, false, 0.0f, false, {}},
    {"glowBlendSprite", L"", SpriteTarget::Full, true, 0.75f, false, {}},
    {"glowDownSprite", L"", SpriteTarget::Quarter, false, 0.0f, false, {}},
    {"backgroundSprite", L"milkyred.jpg", SpriteTarget::Full, false, 1.0f, false, {}},
    {"radialSprite", L"radial.png", SpriteTarget::Full, true, 1.0f, true, kRadialKeys},
    {"introSprite1", L"IntroOver1.png", SpriteTarget::Full, true, 1.0f, true, kIntro1Keys},
    {"introSprite2", L"IntroOver2.png", SpriteTarget::Full, true, 1.0f, true, kIntro2Keys},
    {"dirtSprite", L"dirt-overlay.png", SpriteTarget::Full, true, 1.0f, true, kDirtKeys},
    {"greetsSprite", L"greets.png", SpriteTarget::Full, true, 1.0f, true, kGreetsKeys},
    {"partSprite", L"PartOver1.png", SpriteTarget::Full, true, 1.0f, true, kPartKeys},
    {"flashSprite", L"", SpriteTarget::Full, true, 1.0f, false, kFlashKeys},
};

}  // namespace

const float kSpriteColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};

const SpriteSpec& LoadingSpriteSpec() { return kLoading; }

std::span<const SpriteSpec> ShowSpriteSpecs() { return kShowSprites; }
