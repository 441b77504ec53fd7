// The page around the game's WebAssembly program: checks for WebGL 2, shows the loading
// progress, mounts the browser's storage (IndexedDB) under /data before the program starts and
// copies it back after every commit and when the page is hidden, resumes sound at the first
// touch or click, and offers full screen. The program reads its options from the address itself.
"use strict";
(function () {
  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const statusLine = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const fullscreen = document.getElementById("fullscreen");

  function fail(text) {
    cover.classList.add("failed");
    cover.style.display = "flex";
    statusLine.textContent = text;
  }

  const probe = document.createElement("canvas");
  if (!probe.getContext("webgl2")) {
    fail("This game needs WebGL 2, which this browser does not offer (or has turned off). " +
         "A current Chrome, Firefox, Edge or Safari (15 or later) runs it.");
    return;
  }

  // Storage: the program's data folder lives in memory and is copied to IndexedDB. A copy is
  // asked for after each commit (soon, so that a burst of commits makes one copy) and at once
  // when the page is hidden or left; one runs at a time, and a request during a copy makes one more.
  const DATA_DIR = "/data";
  const FLUSH_DELAY_MS = 250;
  let flushTimer = 0, flushing = false, flushAgain = false, storageReady = false;
  function flushNow() {
    if (!storageReady) return;
    if (flushTimer) { clearTimeout(flushTimer); flushTimer = 0; }
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.warn("storage: the saves could not be copied to the browser's storage:", err);
      if (Module.onStorageFlushed) Module.onStorageFlushed(err);
      if (flushAgain) { flushAgain = false; flushNow(); }
    });
  }

  // The UI's drawing saves and restores the GL state around itself every frame. Most of that
  // state the browser answers at once, but the scissor box and the blend settings it asks the
  // GPU process for, which waits until every command before has run: on a software rasteriser
  // that wait was most of the frame. The canvas's context keeps those values itself: each is
  // asked of the browser once, then follows the calls that set it.
  const SCISSOR_BOX = 0x0c10;
  const BLEND_PARAMETERS = [0x80c9, 0x80c8, 0x80cb, 0x80ca, 0x8009, 0x883d];  // src/dst rgb/alpha, equations
  function shadowSyncingState(gl) {
    const known = new Map();  // parameter -> its value; dropped when the context is lost
    const getParameter = gl.getParameter.bind(gl);
    const scissor = gl.scissor.bind(gl), blendFunc = gl.blendFunc.bind(gl), blendFuncSeparate = gl.blendFuncSeparate.bind(gl);
    const blendEquation = gl.blendEquation.bind(gl), blendEquationSeparate = gl.blendEquationSeparate.bind(gl);
    gl.getParameter = function (parameter) {
      if (parameter !== SCISSOR_BOX && BLEND_PARAMETERS.indexOf(parameter) < 0) return getParameter(parameter);
      if (!known.has(parameter)) known.set(parameter, getParameter(parameter));
      return known.get(parameter);
    };
    gl.scissor = function (x, y, width, height) {
      scissor(x, y, width, height);
      let box = known.get(SCISSOR_BOX);
      if (!box) known.set(SCISSOR_BOX, box = new Int32Array(4));
      box[0] = x; box[1] = y; box[2] = width; box[3] = height;
    };
    const blend = function (srcRgb, dstRgb, srcAlpha, dstAlpha) {
      known.set(0x80c9, srcRgb); known.set(0x80c8, dstRgb); known.set(0x80cb, srcAlpha); known.set(0x80ca, dstAlpha);
    };
    gl.blendFunc = function (src, dst) { blendFunc(src, dst); blend(src, dst, src, dst); };
    gl.blendFuncSeparate = function (srcRgb, dstRgb, srcAlpha, dstAlpha) {
      blendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
      blend(srcRgb, dstRgb, srcAlpha, dstAlpha);
    };
    gl.blendEquation = function (mode) { blendEquation(mode); known.set(0x8009, mode); known.set(0x883d, mode); };
    gl.blendEquationSeparate = function (rgb, alpha) { blendEquationSeparate(rgb, alpha); known.set(0x8009, rgb); known.set(0x883d, alpha); };
    canvas.addEventListener("webglcontextlost", function () { known.clear(); });
    return gl;
  }
  const getContext = canvas.getContext.bind(canvas);
  canvas.getContext = function (type, attributes) {
    const context = getContext(type, attributes);
    return context && type === "webgl2" && !context.fbShadowed ? (context.fbShadowed = true, shadowSyncingState(context)) : context;
  };

  const frameTimes = [];
  let firstFrameAt = 0, framesDone = 0, lastReason = "";
  const Module = window.Module = {
    canvas: canvas,
    arguments: [],
    print: function (text) { console.log(text); },
    // The program's log lines are reports, not page errors; a real failure ends in onAbort or
    // in an exit, which shows the program's own reason (its last "frostblade: ..." line).
    printErr: function (text) {
      console.log(text);
      if (/^frostblade: /.test(text) && !lastReason) lastReason = text.replace(/^frostblade: /, "");
    },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
      if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, "") || "Loading…";
    },
    onAbort: function (what) {
      console.error("the game stopped:", what);
      fail("The game stopped unexpectedly (" + what + "). Reloading the page starts it again.");
    },
    quit: function (status, why) {
      if (status === 0) return;
      if (why && why.name !== "ExitStatus") console.error("the game ended:", why, why.stack);
      fail(lastReason ? "The game could not start: " + lastReason + "."
                      : "The game could not start (exit code " + status + "); the browser's console says why.");
    },
    preRun: [function () {
      FS.mkdir(DATA_DIR);
      FS.mount(IDBFS, {}, DATA_DIR);
      addRunDependency("fb-storage");
      FS.syncfs(true, function (err) {
        if (err) console.warn("storage: the saves could not be read from the browser's storage:", err);
        storageReady = true;
        removeRunDependency("fb-storage");
      });
    }],
    // Called by the program: after a commit (now = false) and when it ends (now = true).
    fbFlushStorage: function (now) {
      if (now) { flushNow(); return; }
      if (!flushTimer) flushTimer = setTimeout(function () { flushTimer = 0; flushNow(); }, FLUSH_DELAY_MS);
    },
    // Called by the program after every frame with the time it took, its drawing included (seconds).
    fbNoteFrame: function (frame, seconds) {
      if (frame === 0) {
        firstFrameAt = performance.now();
        cover.style.display = "none";
        fullscreen.style.display = document.fullscreenEnabled ? "block" : "none";
        document.getElementById("saves").style.display = "block";
        console.log("first frame at " + firstFrameAt.toFixed(0) + " ms after the page began loading");
      }
      ++framesDone;
      if (Module.fbRecordFrames) frameTimes.push([performance.now(), seconds * 1000]);
    },
    // For a test or a curious player: the first frame's time and the recorded frames
    // ([page time ms, work ms] each), taken out of the record.
    fbFirstFrameMs: function () { return firstFrameAt; },
    fbFramesDone: function () { return framesDone; },
    fbTakeFrames: function () { return frameTimes.splice(0, frameTimes.length); },
    fbFlushNow: flushNow,
    // No copy to the browser's storage is waiting or under way.
    fbStorageIdle: function () { return storageReady && !flushTimer && !flushing; },
    // Called by the program when the game ends (its QUIT): the page says so.
    fbGameEnded: function () {
      fullscreen.style.display = "none";
      document.getElementById("saves").style.display = "none";
      savePanel.classList.remove("open");
      fail("The game has ended. Reloading the page starts it again.");
    },
  };

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") flushNow();
  });
  window.addEventListener("pagehide", flushNow);

  // Browsers keep sound closed until the player touches, clicks or types.
  function resumeSound() {
    const sdl = Module.SDL2;
    const ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== "running") ctx.resume();
    if (ctx && ctx.state === "running") {
      for (const type of ["pointerdown", "touchend", "keydown"]) window.removeEventListener(type, resumeSound, true);
    }
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, resumeSound, true);

  fullscreen.addEventListener("click", function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
    canvas.focus();
  });
  document.addEventListener("fullscreenchange", function () {
    fullscreen.title = document.fullscreenElement ? "Leave full screen" : "Full screen";
  });

  // Save files: the program's --export-save and --import-save, through a download and a file
  // picker. An imported save replaces the progress, so the page starts again once it is stored.
  const savePanel = document.getElementById("savePanel");
  const saveNote = document.getElementById("saveNote");
  const importFile = document.getElementById("importFile");
  document.getElementById("saves").addEventListener("click", function () { savePanel.classList.toggle("open"); });
  document.getElementById("exportSave").addEventListener("click", function () {
    const file = "/tmp/frostblade-save.json";
    const rc = Module.ccall("fb_page_export_save", "number", ["string"], [file]);
    if (rc !== 0) { saveNote.textContent = "The save could not be written (the console says why)."; return; }
    const blob = new Blob([FS.readFile(file)], { type: "application/json" });
    FS.unlink(file);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "frostblade-save.json";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    saveNote.textContent = "Saved as frostblade-save.json.";
  });
  document.getElementById("importSave").addEventListener("click", function () { importFile.click(); });
  importFile.addEventListener("change", function () {
    const picked = importFile.files && importFile.files[0];
    importFile.value = "";
    if (!picked) return;
    picked.arrayBuffer().then(function (bytes) {
      const file = "/tmp/frostblade-import.json";
      FS.writeFile(file, new Uint8Array(bytes));
      const rc = Module.ccall("fb_page_import_save", "number", ["string"], [file]);
      FS.unlink(file);
      if (rc !== 0) {
        saveNote.textContent = "That file is not a save of this game; nothing was changed (the console says why).";
        return;
      }
      saveNote.textContent = "Imported; starting again…";
      Module.onStorageFlushed = function () { location.reload(); };
      flushNow();
    });
  });

  const script = document.createElement("script");
  script.src = "frostblade.js";
  script.async = true;
  script.onerror = function () { fail("The game's files could not be loaded. Reloading the page tries again."); };
  document.body.appendChild(script);
})();
