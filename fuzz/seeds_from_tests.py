# Pulls the XML fragments out of the loader tests' string literals and wraps each where the
# format expects it, so the fuzzer starts from inputs that reach every reader. The seeds named
# loadertest_* in fuzz/corpus/seed were made with:
#   python3 fuzz/seeds_from_tests.py fuzz/corpus/seed tests/loader/*.cpp
import re, sys, os, hashlib
import xml.dom.minidom

WRAP = {
    'node': ['nodes'], 'modelInstance': ['nodes'],
    'entity': ['nodes', 'node name="SeedNode"'], 'light': ['nodes', 'node name="SeedNode"'],
    'camera': ['nodes', 'node name="SeedNode"'], 'particleSystem': ['nodes', 'node name="SeedNode"'],
    'billboardSet': ['nodes', 'node name="SeedNode"'], 'plane': ['nodes', 'node name="SeedNode"'],
    'animations': ['nodes', 'node name="SeedNode"'], 'boneAttachments': None,
    'fog': ['environment'], 'skyBox': ['environment'], 'skyDome': ['environment'],
    'skyPlane': ['environment'], 'clipping': ['environment'], 'colourAmbient': ['environment'],
    'colourBackground': ['environment'], 'shadows': ['environment'],
    'renderTexture': ['renderTextures'], 'staticGeometry': ['staticGeometries'],
    'instancedGeometry': ['instancedGeometries'], 'item': ['externals'],
    'resourceLocation': ['resourceLocations'],
}

ESC = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', "'": "'", '0': '\0', 'r': '\r'}

def literals(source):
    """Runs of adjacent string literals, decoded and joined."""
    out = []
    pos = 0
    token = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    while True:
        m = token.search(source, pos)
        if not m:
            break
        parts = [m.group(1)]
        end = m.end()
        while True:
            n = re.match(r'\s*"((?:[^"\\\n]|\\.)*)"', source[end:])
            if not n:
                break
            parts.append(n.group(1))
            end += n.end()
        text = ''.join(parts)
        out.append(re.sub(r'\\(.)', lambda e: ESC.get(e.group(1), e.group(1)), text))
        pos = end
    return out

def wrap(fragment):
    fragment = fragment.strip()
    if fragment.startswith('<?xml') or re.match(r'<scene[\s>/]', fragment):
        return fragment
    first = re.match(r'<([A-Za-z_]+)', fragment)
    if not first:
        return None
    chain = WRAP.get(first.group(1), [])
    if chain is None:
        return None
    body = fragment
    for element in reversed(chain):
        body = '<%s>%s</%s>' % (element, body, element.split()[0])
    return '<scene formatVersion="1.0">%s</scene>' % body

def main(out_dir, files):
    seen = set()
    for path in files:
        stem = os.path.splitext(os.path.basename(path))[0]
        count = 0
        for text in literals(open(path).read()):
            if '<' not in text or '>' not in text:
                continue
            scene = wrap(text)
            if not scene:
                continue
            try:
                xml.dom.minidom.parseString(scene)
            except Exception:
                continue
            digest = hashlib.sha1(scene.encode()).hexdigest()
            if digest in seen:
                continue
            seen.add(digest)
            count += 1
            with open(os.path.join(out_dir, 'loadertest_%s_%02d.scene' % (stem, count)), 'w') as f:
                f.write(scene)
        print(stem, count)

main(sys.argv[1], sys.argv[2:])
