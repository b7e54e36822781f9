// The pixel ratio SDL sizes the canvas's backing store by: the page's own (the shell's
// Module.pixelRatio, which caps it), so SDL and the shell agree on every resize.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return Module['pixelRatio'] ? Module['pixelRatio']() : (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
  },
});
