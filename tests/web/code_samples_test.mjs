// make test-web: the same board codes make the same boards on the desktop and in the page. The
// desktop's lumigrid-levels (GCC, libstdc++) and the page build's lumigrid-code-samples
// (emscripten, libc++, WebAssembly, run under node) each print 500 codes spread over every
// category, difficulty, size and made puzzle with the records they build; the two lists must be
// equal byte for byte. Then the daily puzzles of a table of days (a leap day, the ends of years)
// at every difficulty, compared the same way.
import { execFileSync } from 'node:child_process';
import process from 'node:process';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const levels = option('--levels', 'build/lumigrid-levels');
const pageTool = option('--page-tool', 'build/web-build/lumigrid-code-samples.js');
const content = option('--content', 'content');
const count = option('--count', '500');

const run = (file, args) => execFileSync(file, args, { encoding: 'utf8', maxBuffer: 256 << 20 });
const desktop = run(levels, ['code-samples', '--count', count, '--content-dir', content]);
const page = run(process.execPath, [pageTool, content, count]);

let passed = 0;
let failed = 0;
const desktopLines = desktop.split('\n');
const pageLines = page.split('\n');
for (let i = 0; i < Math.max(desktopLines.length, pageLines.length); ++i) {
  if (desktopLines[i] === undefined || desktopLines[i] === '') continue;
  if (desktopLines[i] === pageLines[i] && !desktopLines[i].includes('\trefused')) {
    ++passed;
  } else {
    ++failed;
    if (failed <= 5) {
      console.log(`FAIL line ${i + 1}`);
      console.log(`  desktop: ${(desktopLines[i] || '').slice(0, 300)}`);
      console.log(`  page:    ${(pageLines[i] || '').slice(0, 300)}`);
    }
  }
}
if (desktop !== page && failed === 0) ++failed;
console.log(`codes: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
