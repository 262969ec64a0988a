// The page's own parameters. The address is data: only the parameters named in this table are
// read, each through its validator, and everything else in it (utm_*, fbclid, game flags, broken
// percent-encoding) is ignored, so any link still starts the game.
//
// To add one: an entry { from: 'query' | 'hash', validate: text -> value or undefined }. The game
// reads the values through WebApplication::PageParameter(name).
var LumigridPageParameters = {
  table: {
    // #play=CODE: a shared board (the URL-safe alphabet of board codes, at most 2048 characters).
    play: {
      from: 'hash',
      validate: function (v) {
        if (/^[A-Za-z0-9_-]{1,2048}$/.test(v)) return v;
        console.warn('Lumigrid: the address\'s play is not a board code; it is ignored');
        return undefined;
      },
    },
  },

  /// The values of the table's parameters found in href (invalid and unknown ones left out).
  read: function (href, table) {
    var out = {};
    var url;
    try { url = new URL(href); } catch (e) { return out; }
    var sources = { query: url.search.replace(/^\?/, ''), hash: url.hash.replace(/^#/, '') };
    Object.keys(table).forEach(function (name) {
      var entry = table[name];
      var raw = LumigridPageParameters.find(sources[entry.from || 'query'] || '', name);
      if (raw === undefined) return;
      var value;
      try { value = entry.validate(raw); } catch (e) { value = undefined; }
      if (value !== undefined && value !== null) out[name] = String(value);
    });
    return out;
  },

  /// The decoded value of name in "a=1&b=2" (the first one), or undefined; a part that does not
  /// decode is skipped rather than failing the whole address.
  find: function (text, name) {
    var parts = text.split('&');
    for (var i = 0; i < parts.length; ++i) {
      var eq = parts[i].indexOf('=');
      var key = eq < 0 ? parts[i] : parts[i].slice(0, eq);
      var value = eq < 0 ? '' : parts[i].slice(eq + 1);
      try {
        if (decodeURIComponent(key.replace(/\+/g, ' ')) !== name) continue;
        return decodeURIComponent(value.replace(/\+/g, ' '));
      } catch (e) { /* not decodable: not this parameter */ }
    }
    return undefined;
  },
};
if (typeof module !== 'undefined') module.exports = LumigridPageParameters;
