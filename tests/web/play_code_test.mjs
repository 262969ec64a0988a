// make test-web: a board opened from its link. The page at /#play=CODE (a puzzle made for a
// friend) starts on that board with its title, plays through by dragging across every word, and
// completes it; the same link pasted into "Play a code" opens it too; an address whose play= is no
// code is left alone. Screenshots go to build/web-test/.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  parseArgs, startServer, launchBrowser, watchConsole, objects, waitFor, waitForObject, waitForStill, tap, drag, readGrid,
  locateWord, checks
} from './lumigrid_page.mjs';

const argv = process.argv.slice(2);
const levelsAt = argv.indexOf('--levels');
const levels = levelsAt >= 0 ? argv.splice(levelsAt, 2)[1] : 'build/lumigrid-levels';
const args = parseArgs(argv);
fs.mkdirSync(args.out, { recursive: true });

const { check, finish } = checks();

// A made puzzle's code from the desktop's tool: the page must build the same board from it.
const samples = execFileSync(levels, ['code-samples', '--count', '8'], { encoding: 'utf8' }).split('\n');
const code = samples[7].split('\t')[0];
const shown = execFileSync(levels, ['show', '--code', code], { encoding: 'utf8' });
const title = /^"(.*)"$/m.exec(shown)[1];

const consoleLog = { lines: [], errors: [] };
const server = await startServer({ server: args.server, web: args.web });
const browser = await launchBrowser();
try {
  const page = await (await browser.newContext({ viewport: { width: 540, height: 960 } })).newPage();
  watchConsole(page, consoleLog);
  await page.goto(server.url + '/#play=' + code);
  await waitFor('the board of the code', async () => (await readGrid(page)).length >= 3, 30000);
  await page.waitForTimeout(1500);  // the letters wave in
  await page.screenshot({ path: path.join(args.out, 'play-code.png') });
  const [name] = await objects(page, 'category_name');
  check('the link opens the made puzzle with its title', name && name.text === title, name && name.text);
  const found = new Set();
  const words = (await objects(page, 'word_text')).map((o) => o.text);
  check('the board holds every word of the puzzle', words.length >= 3, words.join(', '));
  for (const word of words) {
    const at = locateWord(await readGrid(page), word.replace(/\s+/g, '').toUpperCase());
    if (!at) { check(`"${word}" lies on the grid`, false); continue; }
    await drag(page, at.start, at.end);
    found.add(word);
    await page.waitForTimeout(200);
  }
  const completed = await waitForObject(page, '*', { text: 'complete!', timeoutMs: 10000 }).catch(() => null);
  check('finding every word completes the puzzle', !!completed);
  await page.screenshot({ path: path.join(args.out, 'play-code-completed.png') });

  // "Play a code" on home, the code pasted into its field with the page's paste.
  const home = await (await browser.newContext({ viewport: { width: 540, height: 960 } })).newPage();
  const homeLog = { lines: [], errors: [] };
  watchConsole(home, homeLog);
  await home.goto(server.url + '/');
  await waitFor('the start-up sync', async () => homeLog.lines.some((l) => l.includes('Synchronised with the game server')),
                30000);
  await home.waitForTimeout(500);
  await tap(home, await waitForStill(home, 'play_code_button', 'Play a code'));
  await waitFor('the popup to open', async () => homeLog.lines.some((l) => l.includes('Popup play_code is open')));
  await tap(home, await waitForObject(home, 'code_field'));
  // The field edits through the page's text box, so the browser's own paste (Ctrl+V, the context
  // menu) puts the text there; insertText is what a paste does to it.
  await waitFor('the page\'s text box to take the field', () => home.evaluate(() => document.activeElement &&
                document.activeElement.id === 'text-box'));
  await home.keyboard.insertText('  ' + server.url + '/#play=' + code);
  await home.waitForTimeout(300);
  const typed = await waitFor('the pasted link in the field', async () =>
    (await objects(home, 'text')).some((o) => o.text.includes('#play=' + code))).then(() => true, () => false);
  check('the paste puts the link into the field', typed);
  await home.screenshot({ path: path.join(args.out, 'play-code-pasted.png') });
  await tap(home, await waitForObject(home, 'play_button', { text: 'Play' }));
  await waitFor('the pasted code\'s board', async () => (await readGrid(home)).length >= 3, 15000)
    .then(() => true, () => false);
  const [pastedName] = await objects(home, 'category_name');
  check('a pasted link opens the made puzzle', pastedName && pastedName.text === title, pastedName && pastedName.text);

  // Not a code: the address is data, the page starts at home and says why in the console.
  const other = await (await browser.newContext({ viewport: { width: 540, height: 960 } })).newPage();
  const otherLog = { lines: [], errors: [] };
  watchConsole(other, otherLog);
  await other.goto(server.url + '/#play=%3Cscript%3E');
  await waitForObject(other, 'category_row', { timeoutMs: 30000 });
  check('an address whose play= is no code leaves the page at home',
        otherLog.lines.some((l) => l.includes('is not a board code')), otherLog.lines.slice(-5).join(' | '));
  check('the console shows no errors', consoleLog.errors.length === 0 && otherLog.errors.length === 0 && homeLog.errors.length === 0,
        '\n  ' + consoleLog.errors.concat(otherLog.errors, homeLog.errors).join('\n  '));
} catch (e) {
  check('the browser run finished', false, e.stack || String(e));
  console.log('console of the page:\n  ' + consoleLog.lines.slice(-40).join('\n  '));
} finally {
  await browser.close();
  await server.stop();
}
finish();
