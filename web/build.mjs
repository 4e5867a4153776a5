// Bundles the playground into one folder for any static host: the page,
// its style, the bundled script and the WebAssembly core in one file.
// usage: node web/build.mjs CORE_JS OUT_DIR
import { build } from 'esbuild';
import { copyFileSync, mkdirSync } from 'fs';
import { resolve } from 'path';
import { dirname, join } from 'path';
import { fileURLToPath } from 'url';

const here = dirname(fileURLToPath(import.meta.url));
const [core, out] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
// the core, built by emscripten outside the source tree
const corePlugin = {
  name: 'core',
  setup(b) {
    b.onResolve({ filter: /^\.\/zqd\.js$/ }, () => ({ path: resolve(core) }));
  },
};
await build({
  plugins: [corePlugin],
  entryPoints: [join(here, 'src', 'main.js')],
  bundle: true,
  format: 'esm',
  target: 'es2022',
  minify: true,
  loader: { '.mml': 'text' },
  outfile: join(out, 'app.js'),
  logLevel: 'warning',
});
for (const file of ['index.html', 'style.css']) copyFileSync(join(here, file), join(out, file));
