// The table builder's textures: pictures made once per run (wood grain, checkers, lamp glow, the
// optional sunbeam picture) and their copies on the renderer that is building at the moment.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/image/image.h"
#include "engine/render/renderer.h"

namespace pf {

class PropTextures {
  public:
    PropTextures() = delete;

    // While a Scope lives, textures are made on its renderer (none for null). Scopes nest.
    class Scope {
      public:
        explicit Scope(eng::Renderer* renderer);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        eng::Renderer* previous_;
    };

    // The cache key of a checker: "chk_" and both colours as hex.
    static std::string checker_key(const eng::Color& a, const eng::Color& b);
    // The picture under a key ("wood", "lamp_glow", "sunbeams", a checker key); empty when unknown or
    // (for "sunbeams") when its file is missing. Made on first use, kept for the whole run.
    static const eng::Image& image(const std::string& key);
    // The picture as a texture of the current renderer; 0 without a renderer or picture.
    static eng::TextureId texture(const std::string& key);
    // Registers the checker's picture (colour a at (0,0) and (1,1), b at (1,0) and (0,1)); returns its key.
    static std::string checker(const eng::Color& a, const eng::Color& b);
    // Registers a picture made elsewhere under `key` (the first one given stays); `texture` then uploads it.
    static void add_picture(const std::string& key, eng::Image image, eng::TextureOptions options = {});
    // The renderer of the innermost Scope; null outside one.
    static eng::Renderer* renderer();

    // The grain: 256 x 256, rings across the image's y axis bent by noise, four planks.
    static eng::Image make_wood_image();
    // 256 x 256: warm light fading out to black at half the width from the centre.
    static eng::Image make_lamp_glow_image();
};

}  // namespace pf
