// Linked into the web program (--js-library): SDL's audio and event code calls helpers of
// emscripten's JavaScript library that nothing else brings in; this entry pulls them in.
mergeInto(LibraryManager.library, {
  fb_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  fb_sdl_helpers: function () {},
});
