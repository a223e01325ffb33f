// A player's own picture in the browser (the game's side: platform/web/picture_page.h and
// app/picture_verbs.cpp). The album's "Your picture" card opens the phone's picture chooser (an
// input for images without `capture`, so the gallery and the camera are both offered). The start of
// the chosen file goes through the game's header checks (PNG or JPEG, not too large) before anything
// is decoded; the browser then decodes it (the web build's SDL_image has no JPEG), turns it the way
// its orientation says, scales it so its long side is at most 256 pixels and hands the game the
// RGBA. A link's #p=CODE opens that picture's preview; sharing uses the Web Share API where there is
// one, else copies the link.
(function () {
  'use strict';
  const LONG_SIDE = 256;                 // the decoded picture handed over: plenty for 40 x 40 blocks
  const HEADER_BYTES = 8 * 1024 * 1024;  // what the header checks read (a JPEG's metadata included)
  let input = null;

  const call = (name, types, args) => Module.ccall(name, 'number', types, args);

  // Hands `bytes` to the game's `name`, which takes them during the call (eng::web::TakePageBytes).
  function give(bytes, name, types, args) {
    api.pending = bytes;
    try { return call(name, types, args); } finally { api.pending = null; }
  }

  async function take(file) {
    const head = new Uint8Array(await file.slice(0, HEADER_BYTES).arrayBuffer());
    if (!give(head, 'pixelshot_picture_header', ['number'], [head.length])) return;  // refused: the game says why
    let bitmap;
    try {
      bitmap = await createImageBitmap(file, {imageOrientation: 'from-image'});
    } catch (e) {
      Module.ccall('pixelshot_picture_unreadable', null, [], []);
      return;
    }
    const k = Math.min(1, LONG_SIDE / Math.max(bitmap.width, bitmap.height));
    const w = Math.max(1, Math.round(bitmap.width * k)), h = Math.max(1, Math.round(bitmap.height * k));
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const ctx = canvas.getContext('2d', {willReadFrequently: true});
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(bitmap, 0, 0, w, h);
    if (bitmap.close) bitmap.close();
    const rgba = new Uint8Array(ctx.getImageData(0, 0, w, h).data.buffer);
    give(rgba, 'pixelshot_picture_pixels', ['number', 'number'], [w, h]);
  }

  function copyText(text) {
    const fallback = () => {
      const t = document.createElement('textarea');
      t.value = text;
      t.setAttribute('readonly', '');
      t.style.position = 'fixed';
      t.style.opacity = '0';
      document.body.appendChild(t);
      t.select();
      try { document.execCommand('copy'); } catch (e) { /* nothing more to try */ }
      t.remove();
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(fallback);
    else fallback();
  }

  const api = {
    pending: null,      // the bytes the game takes during a call
    lastShared: '',     // the last link shared or copied
    // The share code of a link's #p=CODE, '' when there is none.
    codeFromHash(hash = location.hash) {
      const m = /^#(?:.*&)?p=([A-Za-z0-9_-]+)/.exec(hash);
      return m ? m[1] : '';
    },
    // The game calls it in the frame that handled the tap on the album's card (while the tap still
    // counts as the player's action, so the browser lets the chooser open).
    choose() {
      if (!input) {
        input = document.createElement('input');
        input.type = 'file';
        input.accept = 'image/*';
        input.id = 'picture-chooser';
        input.hidden = true;
        input.addEventListener('change', () => {
          const file = input.files && input.files[0];
          input.value = '';  // the same file chosen again is a new choice
          if (file) take(file).catch((e) => console.log('Pixel Shot: the picture could not be taken:', e.message));
        });
        document.body.appendChild(input);
      }
      input.click();
    },
    // Shares this page's address with `fragment` after its '#': 'sheet' when the share sheet opened,
    // 'copied' when the address went to the clipboard.
    share(fragment, title) {
      const url = location.origin + location.pathname + '#' + fragment;
      api.lastShared = url;
      if (typeof navigator.share === 'function') {
        navigator.share({title, url}).catch(() => {});
        return 'sheet';
      }
      copyText(url);
      return 'copied';
    },
  };
  window.PixelShotPicture = api;

  // A link opened in a tab where the game already runs only changes the address's fragment.
  window.addEventListener('hashchange', () => {
    const code = api.codeFromHash();
    if (!code || typeof Module === 'undefined' || !Module.ccall) return;
    give(new TextEncoder().encode(code), 'pixelshot_picture_code', ['number'], [code.length]);
  });
})();
