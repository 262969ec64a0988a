// Functions of ours that take the place of emscripten's (emcc --js-library, read after its own).
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas by this ratio (CSS size x ratio, SDL_WINDOW_ALLOW_HIGHDPI): the page is
  // sharp on a dense screen, and capped so that a 4x or 5x display does not cost 16x or 25x the
  // pixels of a plain one for no difference anyone sees.
  emscripten_get_device_pixel_ratio: function () {
    var r = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1;
    return Math.max(1, Math.min(r, 3));
  },
});
