// Makes the browser build installable, after each link of the page: the home-screen icons (drawn
// here, from the game's own palette: the fog, the dark and the warm light of its buttons), the web
// manifest, and the service worker with a cache named after a hash of this build's files, so a new
// build fills a new cache and drops the old one.
//
//   node app/web/make_webapp.mjs BUILD_FOLDER PRODUCT_NAME SERVICE_WORKER_TEMPLATE
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const [folder, name, template] = process.argv.slice(2);
if (!folder || !name || !template) {
  console.error("usage: node app/web/make_webapp.mjs BUILD_FOLDER PRODUCT_NAME SERVICE_WORKER_TEMPLATE");
  process.exit(2);
}

const dark = [12, 14, 19], fog = [74, 87, 105], door = [38, 45, 56], light = [219, 140, 41];

// What colour a point of the icon is (u, v from the top-left, 0 to 1): a door left ajar in the dark,
// with the warm light of the next room spilling through the gap and out of the keyhole.
function shade(u, v) {
  const inRect = (x0, y0, x1, y1) => u >= x0 && u < x1 && v >= y0 && v < y1;
  // The light from the gap fans out over the floor.
  if (v > 0.86 && v < 0.94 && u > 0.68 - (v - 0.86) * 0.3 && u < 0.7 + (v - 0.86) * 3.2) {
    const fade = 1 - (u - 0.68) / 0.35;
    return mix(dark, light, Math.max(0.15, Math.min(1, fade)) * 0.7);
  }
  if (inRect(0.655, 0.16, 0.705, 0.86)) return light;  // the gap
  if (inRect(0.27, 0.13, 0.31, 0.86) || inRect(0.27, 0.13, 0.73, 0.17) || inRect(0.705, 0.13, 0.73, 0.86)) return fog;
  if (inRect(0.31, 0.17, 0.655, 0.86)) {
    const dx = u - 0.4, dy = v - 0.53;
    if (dx * dx + dy * dy < 0.03 * 0.03) return light;                          // the keyhole
    if (Math.abs(dx) < 0.012 + (dy - 0.02) * 0.25 && dy > 0.02 && dy < 0.09) return light;
    const panel = inRect(0.36, 0.22, 0.6, 0.45) || inRect(0.36, 0.6, 0.6, 0.81);
    return panel ? mix(door, fog, 0.25) : door;
  }
  // The dark, a little lighter towards the middle.
  const r = Math.hypot(u - 0.5, v - 0.5);
  return mix(mix(dark, fog, 0.18), dark, Math.min(1, r * 1.6));
}

function mix(a, b, t) {
  return a.map((c, i) => c + (b[i] - c) * t);
}

// The icon at `size` pixels, 4 x 4 samples a pixel.
function drawIcon(size) {
  const pixels = Buffer.alloc(size * size * 4);
  const n = 4;
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < n; ++sy)
        for (let sx = 0; sx < n; ++sx) {
          const c = shade((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size);
          for (let i = 0; i < 3; ++i) sum[i] += c[i];
        }
      const at = (y * size + x) * 4;
      for (let i = 0; i < 3; ++i) pixels[at + i] = Math.round(sum[i] / (n * n));
      pixels[at + 3] = 255;
    }
  }
  return encodePng(size, size, pixels);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buffer) {
  let c = 0xffffffff;
  for (const byte of buffer) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}
function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk("IHDR", header), chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

const icons = [192, 512].map((size) => ({ size, file: `icon-${size}.png` }));
for (const { size, file } of icons) writeFileSync(join(folder, file), drawIcon(size));

const manifest = {
  name,
  short_name: name,
  description: "A first-person horror escape.",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  orientation: "landscape",
  background_color: "#000000",
  theme_color: "#0c0e13",
  icons: icons.map(({ size, file }) => ({ src: file, sizes: `${size}x${size}`, type: "image/png", purpose: "any" })),
};
writeFileSync(join(folder, "manifest.webmanifest"), JSON.stringify(manifest, null, 2) + "\n");

// Everything the page needs to start, "./" being the page itself as a visit asks for it.
const files = ["index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest", ...icons.map((i) => i.file)];
const hash = createHash("sha256");
for (const file of files) hash.update(file).update(readFileSync(join(folder, file)));
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(template, "utf8")
  .replace("@CACHE_VERSION@", version)
  .replace("@CACHE_FILES@", JSON.stringify(["./", ...files]));
writeFileSync(join(folder, "sw.js"), worker);
console.log(`web app: cache morlatch-${version}, ${files.length + 1} files`);
