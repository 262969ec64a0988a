// make test-web: keyboard play and the zoom of big boards in the page, in headless Chromium against
// lumigrid-server --web on loopback, with real key, wheel and touch events (two fingers through
// the DevTools protocol, which playwright's touchscreen lacks). Keys: the first level played with
// the arrows, Space and Enter (the browser keeps neither Tab nor Space for itself), Escape, a
// letter's jump, and Tab and Enter on the level completed popup. Zoom: on a phone (3 pixels a CSS
// pixel) an Expert board's cells are too small for a finger: a pinch zooms the grid (not the
// page), a two-finger drag pans it and a one-finger drag still finds a word; on a desktop page
// Ctrl+wheel and a trackpad's pinch (a Ctrl wheel with no key) zoom and the wheel pans. Any console
// error fails the run. Screenshots go to build/web-test/.
import fs from 'node:fs';
import path from 'node:path';
import {
  parseArgs, startServer, launchBrowser, watchConsole, objects, waitFor, waitForObject, waitForStill, tap, readGrid,
  locateWord, checks
} from './lumigrid_page.mjs';

const args = parseArgs(process.argv.slice(2));
fs.mkdirSync(args.out, { recursive: true });

const { check, finish } = checks();

async function shot(page, name) {
  const file = path.join(args.out, name + '.png');
  await page.screenshot({ path: file });
  console.log(`     screenshot ${file}`);
}

const consoleLog = { lines: [], errors: [] };
const frame = (page) => page.waitForTimeout(120);

const syncs = () => consoleLog.lines.filter((l) => l.includes('Synchronised with the game server')).length;

async function openHome(page) {
  const before = syncs();
  await page.goto(args.url + '/');
  await waitForObject(page, 'category_row');
  await waitFor('the start-up sync', async () => syncs() > before);
  await page.waitForTimeout(300);
}

async function lettersIn(page, before) {
  await waitFor('the letters', async () =>
    consoleLog.lines.filter((l) => l.includes('[CharacterGrid] The letters are in')).length > before);
}
const lettersSoFar = () => consoleLog.lines.filter((l) => l.includes('[CharacterGrid] The letters are in')).length;

async function foundCount(page) {
  return (await objects(page, 'found_indicator')).filter((o) => o.w > 0).length;
}

/// The row and column of the cell nearest a page point.
function cellAt(grid, p) {
  let best = null;
  let bestD = Infinity;
  grid.forEach((row, r) => row.forEach((c, col) => {
    const d = Math.hypot(c.x - p.x, c.y - p.y);
    if (d < bestD) { bestD = d; best = { r, c: col }; }
  }));
  return best;
}

async function cursorCell(page, grid) {
  const [c] = await objects(page, 'keyboard_cursor');
  return c && c.w > 0 ? cellAt(grid, { x: c.x + c.w / 2, y: c.y + c.h / 2 }) : null;
}

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) await page.keyboard.press(key);
}

/// Walks the keyboard cursor to a cell with the arrow keys.
async function cursorTo(page, grid, target) {
  const at = await cursorCell(page, grid);
  await press(page, target.r > at.r ? 'ArrowDown' : 'ArrowUp', Math.abs(target.r - at.r));
  await press(page, target.c > at.c ? 'ArrowRight' : 'ArrowLeft', Math.abs(target.c - at.c));
  await frame(page);
}

async function keyboardPlay(browser) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  watchConsole(page, consoleLog);
  await openHome(page);
  const before = lettersSoFar();
  await tap(page, await waitForStill(page, 'category_row', 'Animals'));
  await tap(page, await waitForStill(page, 'level_tile', 'LEVEL 1'));
  await lettersIn(page, before);
  const grid = await readGrid(page);

  await page.keyboard.press('ArrowRight');  // the first key shows the cursor
  await frame(page);
  check('an arrow key shows the keyboard cursor on the grid', !!(await cursorCell(page, grid)));
  await page.keyboard.press('ArrowRight');
  await frame(page);
  check('  and the next one moves it', (await cursorCell(page, grid))?.c === 1, JSON.stringify(await cursorCell(page, grid)));

  // Escape drops a selection and leaves the game screen where it is.
  await page.keyboard.press('Space');
  await press(page, 'ArrowDown', 2);
  await frame(page);
  const selecting = (await objects(page, 'selected_word_text')).map((o) => o.text).join('');
  check('Space starts a selection that the arrows stretch', selecting.length === 3, selecting);
  await page.keyboard.press('Escape');
  await frame(page);
  check('Escape drops it', (await objects(page, 'selected_word_container')).every((o) => o.w === 0) &&
        (await objects(page, 'level_number')).some((o) => o.text === 'LEVEL 1'));

  // A letter jumps to the next cell holding it.
  const from = await cursorCell(page, grid);
  const flat = grid.flat();
  const start = from.r * grid[0].length + from.c;
  let want = null;
  const letter = grid[(from.r + 2) % grid.length][(from.c + 1) % grid[0].length].letter;
  for (let step = 1; step <= flat.length && !want; ++step) {
    const i = (start + step) % flat.length;
    if (flat[i].letter === letter) want = { r: Math.floor(i / grid[0].length), c: i % grid[0].length };
  }
  await page.keyboard.press(letter.toLowerCase());
  await frame(page);
  const jumped = await cursorCell(page, grid);
  check(`typing "${letter.toLowerCase()}" jumps to the next ${letter}`, jumped && jumped.r === want.r && jumped.c === want.c,
        `${JSON.stringify(jumped)}, want ${JSON.stringify(want)}`);

  // Every word with the keys, ended by Enter and Space in turn.
  const words = (await objects(page, 'word_text')).map((o) => o.text);
  for (const [k, word] of words.entries()) {
    const at = locateWord(grid, word.replace(/\s+/g, '').toUpperCase());
    const a = cellAt(grid, at.start), b = cellAt(grid, at.end);
    await cursorTo(page, grid, a);
    await page.keyboard.press(k % 2 ? 'Enter' : 'Space');
    const dr = Math.sign(b.r - a.r), dc = Math.sign(b.c - a.c);
    for (let i = 0; i < Math.max(Math.abs(b.r - a.r), Math.abs(b.c - a.c)); ++i) {
      if (dr) await page.keyboard.press(dr > 0 ? 'ArrowDown' : 'ArrowUp');
      if (dc) await page.keyboard.press(dc > 0 ? 'ArrowRight' : 'ArrowLeft');
    }
    await page.keyboard.press(k % 2 ? 'Space' : 'Enter');
    const ok = await waitFor(`${k + 1} found`, async () => (await foundCount(page)) === k + 1).then(() => true, () => false);
    check(`"${word}" selected with the keys (${k % 2 ? 'Enter, then Space' : 'Space, then Enter'})`, ok);
  }
  check('Space and Tab leave the page where it is',
        await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0 && document.scrollingElement.scrollTop === 0));

  // Tab over the level completed popup's buttons to Next; Enter presses it.
  await waitForObject(page, '*', { text: 'complete!', timeoutMs: 10000 });
  await page.waitForTimeout(800);
  const [next] = await objects(page, 'next_button');
  let onNext = false;
  for (let i = 0; i < 8 && !onNext; ++i) {
    await page.keyboard.press('Tab');
    await frame(page);
    const [ring] = await objects(page, 'keyboard_focus');
    onNext = !!ring && Math.abs(ring.x + ring.w / 2 - (next.x + next.w / 2)) < 2 && Math.abs(ring.y + ring.h / 2 - (next.y + next.h / 2)) < 2;
  }
  check('Tab walks the popup\'s buttons to Next', onNext);
  check('  while the page\'s own focus stays put', await page.evaluate(() =>
    document.activeElement === document.body || document.activeElement === document.getElementById('canvas')),
        await page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName));
  await shot(page, 'keys-focus-next');
  const lettersBefore = lettersSoFar();
  await page.keyboard.press('Enter');
  await lettersIn(page, lettersBefore).catch(() => {});
  check('Enter presses it: level 2', (await objects(page, 'level_number')).some((o) => o.text === 'LEVEL 2'));
  check('  and its Enter is no letter: the next board shows no cursor',
        (await objects(page, 'keyboard_cursor')).every((o) => o.w === 0));
  await context.close();
}

/// Touch points through the DevTools protocol, so that two fingers move in one event.
function touches(cdp) {
  return (type, points) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 2, radiusY: 2 })) });
}

async function openExpert(page, tapAt) {
  await openHome(page);
  const before = lettersSoFar();
  await tapAt((await objects(page, 'menu_button')).find((o) => o.w > 0));
  await tapAt(await waitForStill(page, 'difficulty_button', 'Expert'));
  await lettersIn(page, before);
  const [g] = await objects(page, 'character_grid');
  return g;
}

const cellWidth = async (page) => (await objects(page, 'character_grid_item'))[0].w;

/// The words of the list whose whole run lies inside the grid's rectangle now, a cell clear of its
/// edges (where a resting finger would pan the view on).
async function wordsInView(page, g, found) {
  const grid = await readGrid(page);
  const m = await cellWidth(page);
  const inside = (p) => p.x > g.x + m && p.x < g.x + g.w - m && p.y > g.y + m && p.y < g.y + g.h - m;
  const out = [];
  for (const w of (await objects(page, 'word_text')).map((o) => o.text)) {
    if (found.has(w)) continue;
    const at = locateWord(grid, w.replace(/\s+/g, '').toUpperCase());
    if (at && inside(at.start) && inside(at.end)) out.push({ word: w, ...at });
  }
  return out;
}

async function phoneZoom(browser) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                                            hasTouch: true });
  const page = await context.newPage();
  watchConsole(page, consoleLog);
  const touch = touches(await context.newCDPSession(page));
  const tapAt = (o) => page.touchscreen.tap(o.x + o.w / 2, o.y + o.h / 2);
  const g = await openExpert(page, tapAt);
  const fit = await cellWidth(page);
  check(`on a phone an Expert board's cells are under a finger's 44 CSS pixels (${fit.toFixed(1)})`, fit < 44);
  await shot(page, 'zoom-phone-fit');

  // Spread two fingers over the grid's middle.
  const c = { x: g.x + g.w / 2, y: g.y + g.h / 2 };
  await touch('touchStart', [{ x: c.x - 40, y: c.y }, { x: c.x + 40, y: c.y }]);
  for (let i = 1; i <= 6; ++i) await touch('touchMove', [{ x: c.x - 40 - 5 * i, y: c.y }, { x: c.x + 40 + 5 * i, y: c.y }]);
  await frame(page);
  const pinched = await cellWidth(page);
  check(`a pinch zooms the grid (${fit.toFixed(1)} to ${pinched.toFixed(1)} CSS pixels a cell, fingers 1.75 times apart)`,
        Math.abs(pinched / fit - 1.75) < 0.05);
  check('  and not the page', await page.evaluate(() => visualViewport.scale === 1));
  check('  and selects nothing', (await objects(page, 'selected_word_container')).every((o) => o.w === 0));

  // Both fingers dragged up and left: the board follows them.
  const [cellBefore] = await objects(page, 'character_grid_item');
  for (let i = 1; i <= 4; ++i) await touch('touchMove', [{ x: c.x - 70 - 10 * i, y: c.y - 10 * i }, { x: c.x + 70 - 10 * i, y: c.y - 10 * i }]);
  await touch('touchEnd', []);
  await frame(page);
  const [cellAfter] = await objects(page, 'character_grid_item');
  check('a two-finger drag pans the zoomed grid with the fingers',
        Math.abs(cellAfter.x - cellBefore.x + 40) < 1 && Math.abs(cellAfter.y - cellBefore.y + 40) < 1,
        `moved ${(cellAfter.x - cellBefore.x).toFixed(1)}, ${(cellAfter.y - cellBefore.y).toFixed(1)}`);
  check('  at the same zoom', Math.abs((await cellWidth(page)) - pinched) < 0.5);
  await shot(page, 'zoom-phone-pinched');

  // One finger still selects, exactly, through the zoom.
  const found = new Set();
  let visible = await wordsInView(page, g, found);
  // None in view: two fingers take the view round the board until one is.
  for (const [dx, dy] of [[80, 80], [-160, 0], [0, -160], [160, 0], [80, 80], [-80, -80]]) {
    if (visible.length) break;
    await touch('touchStart', [{ x: c.x - 40, y: c.y }, { x: c.x + 40, y: c.y }]);
    await touch('touchMove', [{ x: c.x - 40 + dx, y: c.y + dy }, { x: c.x + 40 + dx, y: c.y + dy }]);
    await touch('touchEnd', []);
    await frame(page);
    visible = await wordsInView(page, g, found);
  }
  if (check('a word of the list lies wholly in the zoomed view', visible.length > 0)) {
    const w = visible[0];
    await touch('touchStart', [w.start]);
    for (let i = 1; i <= 10; ++i) {
      await touch('touchMove', [{ x: w.start.x + (w.end.x - w.start.x) * i / 10, y: w.start.y + (w.end.y - w.start.y) * i / 10 }]);
    }
    await touch('touchEnd', []);
    check(`a one-finger drag over "${w.word}" at the zoom finds it`,
          await waitFor('the word found', async () => (await foundCount(page)) === 1).then(() => true, () => false));
    await page.waitForTimeout(400);
    await shot(page, 'zoom-phone-found');
  }
  await context.close();
}

async function desktopZoom(browser) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  watchConsole(page, consoleLog);
  const g = await openExpert(page, (o) => tap(page, o));
  const fit = await cellWidth(page);
  const c = { x: g.x + g.w * 0.3, y: g.y + g.h * 0.3 };
  await page.mouse.move(c.x, c.y);
  await page.keyboard.down('Control');
  await page.mouse.wheel(0, -100);  // one step up
  await page.keyboard.up('Control');
  await frame(page);
  const zoomed = await cellWidth(page);
  check(`Ctrl+wheel zooms a big board on a desktop page (${fit.toFixed(1)} to ${zoomed.toFixed(1)} pixels a cell)`,
        Math.abs(zoomed / fit - 1.25) < 0.02);
  check('  and not the page', await page.evaluate(() => visualViewport.scale === 1 && devicePixelRatio === 1));
  // A trackpad's pinch: a Ctrl wheel of a few pixels with no key pressed.
  const cdp = await context.newCDPSession(page);
  for (let i = 0; i < 5; ++i) {
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x: c.x, y: c.y, deltaX: 0, deltaY: -10, modifiers: 2 });
  }
  await frame(page);
  const pinched = await cellWidth(page);
  check(`a trackpad's pinch zooms on (${pinched.toFixed(1)})`, pinched > zoomed * 1.05);
  const [before] = await objects(page, 'character_grid_item');
  await page.mouse.wheel(0, 100);  // down: the rows below come up
  await frame(page);
  const [after] = await objects(page, 'character_grid_item');
  check('the wheel alone pans the zoomed grid', after.y < before.y - 5 && Math.abs(after.x - before.x) < 0.5,
        `${before.y.toFixed(1)} to ${after.y.toFixed(1)}`);
  await shot(page, 'zoom-desktop');
  await context.close();
}

const server = await startServer({ server: args.server, web: args.web });
args.url = server.url;
const browser = await launchBrowser();
try {
  await keyboardPlay(browser);
  await phoneZoom(browser);
  await desktopZoom(browser);
  check('the console shows no errors', consoleLog.errors.length === 0, '\n  ' + consoleLog.errors.join('\n  '));
} catch (e) {
  check('the browser run finished', false, e.stack || String(e));
  console.log('console of the page:\n  ' + consoleLog.lines.slice(-40).join('\n  '));
} finally {
  await browser.close();
  await server.stop();
}
finish();
